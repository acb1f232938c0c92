// Asset files: build every entry, then resolve asset-to-asset references; files whose references fail
// drop out, which may make others fail in turn, until what is left is consistent.
#include "engine/content/AssetCatalogue.h"

#include "engine/audio/AudioClipFile.h"
#include "engine/content/GltfMesh.h"
#include "engine/content/PngTexture.h"
#include "engine/data/Mesh.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "engine/content/FieldReader.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ErrorList.h"
#include "engine/data/JsonPointer.h"
#include "engine/data/JsonText.h"

namespace engine {
namespace {

// Gathers the fields an asset visits, so that each key of its JSON entry can be looked up by name.
class CollectFields final : public FieldVisitor {
public:
    std::vector<std::pair<std::string, FieldRef>> fields;
    void Visit(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
};

// What one file has produced so far. It stays apart from the catalogue until all files of the call
// are checked, so a file with an error leaves nothing behind there.
struct FileState {
    explicit FileState(std::string label) : errors(std::move(label)) {}
    Json doc;
    std::vector<std::unique_ptr<Asset>> assets;
    std::vector<PendingRef> refs;
    ErrorList errors;
    // Kept apart from errors, since a warning does not make the file fail. They are passed on only
    // if the file is accepted.
    ErrorList warnings{errors.file()};
    bool ok = true;
};

// 16 MiB, the limit given to TextFile::Read for each asset file.
constexpr size_t kMaxFileBytes = 16u << 20;

// `modelRoot`: the content folder whose models/ and textures/ assets may name (none: naming a file is an
// error).
void BuildFile(FileState& f, const std::string& text, const std::filesystem::path* modelRoot) {
    ContentError parseError;
    if (!JsonText::Parse(text, f.errors.file(), f.doc, parseError)) {
        f.errors.Push(std::move(parseError));
        return;
    }
    if (!f.doc.is_array()) {
        f.errors.At("", "an asset file holds a list of assets [{\"type\": ..., \"name\": ...}], got " +
                            JsonText::Describe(f.doc));
        return;
    }
    // References to other assets are only noted in f.refs here; Add resolves them once every file
    // is built, so a file may name assets of a later one.
    FieldReader reader(f.errors, f.refs, FieldReader::kAssetRefs);
    // A bad entry is reported and skipped, and the loop goes on, so one run shows the mistakes of
    // all entries. Any error still makes Add refuse the whole file.
    for (size_t i = 0; i < f.doc.size(); ++i) {
        const Json& e = f.doc[i];
        const std::string p = JsonPointer::Index("", i);
        if (!e.is_object()) {
            f.errors.At(p, "expected an asset {\"type\": ..., \"name\": ...}, got " + JsonText::Describe(e));
            continue;
        }
        auto type = e.find("type");
        auto name = e.find("name");
        if (type == e.end() || !type->is_string()) {
            f.errors.At(type == e.end() ? p : JsonPointer::Key(p, "type"),
                        "an asset needs \"type\": its type name");
            continue;
        }
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            f.errors.At(name == e.end() ? p : JsonPointer::Key(p, "name"),
                        "an asset needs \"name\": a non-empty name");
            continue;
        }
        const std::string typeName = type->get<std::string>();
        const TypeInfo* info = TypeRegistry::Global().Find(typeName);
        if (!info || !info->IsA(Asset::StaticType())) {
            f.errors.At(JsonPointer::Key(p, "type"), "unknown asset type '" + typeName + "'");
            continue;
        }
        if (!info->createObject) {
            f.errors.At(JsonPointer::Key(p, "type"),
                        "'" + typeName + "' is abstract; name a concrete asset type");
            continue;
        }
        // The IsA check above is what makes this downcast valid.
        std::unique_ptr<Asset> asset(static_cast<Asset*>(info->createObject()));
        asset->name = name->get<std::string>();
        CollectFields fields;
        asset->Fields(fields);
        for (const auto& [key, value] : e.items()) {
            if (key == "type" || key == "name") continue;
            const std::string kp = JsonPointer::Key(p, key);
            const FieldRef* field = nullptr;
            // Searches from the back, so of two fields with the same name the one visited last
            // wins. In a class that visits its base's fields first, its own field hides the
            // base's.
            for (size_t k = fields.fields.size(); k-- > 0 && !field;)
                if (fields.fields[k].first == key) field = &fields.fields[k].second;
            if (!field) {
                std::string names;
                for (const auto& fd : fields.fields)
                    names += (names.empty() ? "" : ", ") + fd.first;
                f.errors.At(kp, "unknown field of " + typeName +
                                    (names.empty() ? "; it has no fields" : "; its fields are " + names));
                continue;
            }
            reader.Read(*field, value, kp);
        }
        // Runs after the fields are read, because the model's file name is one of them. A mesh
        // without a model name keeps just what its fields gave it.
        if (auto* mesh = dynamic_cast<Mesh*>(asset.get()); mesh && !mesh->model().empty()) {
            std::filesystem::path file;
            std::string why;
            if (!modelRoot)
                why = "models are read only from a content folder";
            else if (GltfMesh::Resolve(*modelRoot, mesh->model(), file, why))
                GltfMesh::Load(file, *mesh, why, *modelRoot);
            // An empty `why` stands for success here and for textures below, so text left in it by
            // Resolve or Load drops the asset.
            if (!why.empty()) {
                f.errors.At(JsonPointer::Key(p, "model"), "models/" + mesh->model() + ": " + why);
                continue;
            }
        }
        if (auto* texture = dynamic_cast<Texture2D*>(asset.get()); texture && !texture->image.empty()) {
            std::filesystem::path file;
            std::string why;
            if (!modelRoot)
                why = "images are read only from a content folder";
            else if (PngTexture::Resolve(*modelRoot, texture->image, file, why))
                PngTexture::Load(file, *texture, why);
            if (!why.empty()) {
                f.errors.At(JsonPointer::Key(p, "image"), "textures/" + texture->image + ": " + why);
                continue;
            }
        }
        if (auto* clip = dynamic_cast<AudioClip*>(asset.get()); clip && !clip->file.empty()) {
            std::filesystem::path file;
            std::string why;
            std::shared_ptr<const AudioClipData> data;
            if (!modelRoot)
                why = "sounds are read only from a content folder";
            else if (AudioClipFile::Resolve(*modelRoot, clip->file, file, why))
                data = AudioClipFile::Decode(file, why);
            // For sounds the missing data marks the failure, and `why` only explains it. A reason
            // that already starts with "sounds/" or "no sound" is used as it is; others get the
            // file's name in front.
            if (!data) {
                f.errors.At(JsonPointer::Key(p, "file"),
                            why.rfind("sounds/", 0) == 0 || why.rfind("no sound", 0) == 0
                                ? why
                                : "sounds/" + clip->file + ": " + why);
                continue;
            }
            // Read before SetData, after which clip->length holds the file's own length.
            const float authored = clip->length;
            clip->SetData(std::move(data));
            // The file decides; an authored length that says otherwise is stale, worth a word.
            const double slack = std::max(0.001, 1.0 / clip->frequency);
            // The slack is the longer of 1 ms and one sample. At 44100 Hz a sample lasts about
            // 0.023 ms, so 1 ms applies: an authored 1.5 s passes for a file of 1.5004 s, but not
            // for one of 1.51 s. An entry without "length" has nothing to disagree with.
            if (e.contains("length") && std::fabs(authored - clip->length) > slack) {
                // snprintf cuts the message to 159 characters, so a very long file name shortens
                // it but cannot overrun the buffer.
                char buf[160];
                std::snprintf(buf, sizeof buf,
                              "the authored length %g s disagrees with sounds/%s, which lasts %.4f s; the "
                              "file's length is used",
                              authored, clip->file.c_str(), clip->length);
                f.warnings.At(JsonPointer::Key(p, "length"), buf);
            }
        }
        f.assets.push_back(std::move(asset));
    }
}

}  // namespace

AssetCatalogue::AssetCatalogue() = default;
AssetCatalogue::~AssetCatalogue() = default;

// Works in stages: build every file, refuse clashing names, drop files whose references fail, set
// the references, then move the assets of the remaining files into the catalogue. A file goes in
// whole or not at all, while good files of the same call are still added. The returned errors
// cover all files, in their given order.
std::vector<ContentError> AssetCatalogue::Add(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::unique_ptr<FileState>> states;
    for (const auto& [label, text] : files) {
        states.push_back(std::make_unique<FileState>(label));
        BuildFile(*states.back(), text, modelRoot_.empty() ? nullptr : &modelRoot_);
        states.back()->ok = states.back()->errors.empty();
    }
    // Names are unique per type, over the catalogue and every file before.
    auto sameTypeAndName = [](const Asset& a, const Asset& b) {
        return &a.type() == &b.type() && a.name == b.name;
    };
    // Checks each asset against the catalogue, then earlier files of this call, then earlier
    // entries of its own file. The first to use a name keeps it, and the later file fails.
    for (size_t i = 0; i < states.size(); ++i) {
        FileState& f = *states[i];
        for (size_t k = 0; k < f.assets.size(); ++k) {
            const Asset& a = *f.assets[k];
            std::string clash;
            auto range = byName_.equal_range(a.name);
            for (auto it = range.first; it != range.second && clash.empty(); ++it)
                if (sameTypeAndName(*it->second, a)) clash = "an earlier asset file";
            for (size_t j = 0; j <= i && clash.empty(); ++j) {
                // A file that has failed claims no names from others. The file being checked is
                // still searched after failing, so its further duplicates are reported too.
                if (!states[j]->ok && j != i) continue;
                // In its own file an asset is compared only with those before it (k = 2 looks at 0
                // and 1), so it never clashes with itself.
                const size_t end = j == i ? k : states[j]->assets.size();
                for (size_t m = 0; m < end && clash.empty(); ++m)
                    if (sameTypeAndName(*states[j]->assets[m], a)) clash = states[j]->errors.file();
            }
            if (!clash.empty()) {
                f.errors.At(JsonPointer::Index("", k), "a " + FieldReader::TypeName(a.type()) + " named '" +
                                                           a.name + "' is already in " + clash);
                f.ok = false;
            }
        }
    }
    // References: drop files whose references cannot be met until the rest is consistent.
    auto match = [&](const PendingRef& r) {
        // Candidates come from the catalogue and from the files still standing. IsA lets an asset
        // of a derived type meet a reference to its base type.
        std::vector<Asset*> found = Match(r.written.target, *r.type);
        for (const auto& s : states)
            if (s->ok)
                for (const auto& a : s->assets)
                    if (a->name == r.written.target && a->type().IsA(*r.type)) found.push_back(a.get());
        return found;
    };
    // Marks files dropped by the loop below, to tell them from those that had failed earlier.
    std::vector<bool> refsFailed(states.size(), false);
    // Repeats until a pass drops nothing. Say file 0 needs file 1, and file 1 names a missing
    // asset: pass 1 accepts file 0 and drops file 1, pass 2 drops file 0, pass 3 changes nothing.
    // A dropped file is not taken back, so each further pass needs one more dropped file and the
    // loop must end.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < states.size(); ++i) {
            FileState& f = *states[i];
            if (!f.ok) continue;
            // A reference needs exactly one match: none means missing, and two or more are
            // ambiguous. One failure is enough to drop the file; the details are gathered later.
            for (const PendingRef& r : f.refs)
                if (match(r).size() != 1) {
                    f.ok = false;
                    refsFailed[i] = true;
                    changed = true;
                    break;
                }
        }
    }
    std::vector<ContentError> errors;
    for (size_t i = 0; i < states.size(); ++i) {
        FileState& f = *states[i];
        // Matches again now that the set of standing files is final, so the messages describe the
        // end result and not some pass in between.
        for (const PendingRef& r : f.refs) {
            std::vector<Asset*> found = match(r);
            if (found.size() == 1) {
                // The target is kept by id, so the reference does not depend on which container
                // owns the asset.
                r.ref->SetId(found[0]->id());
            } else if (refsFailed[i] || f.ok) {
                // A file that failed before the reference check does not get here. It reports its
                // earlier errors without adding unmet references to them.
                const std::string type = FieldReader::TypeName(*r.type);
                f.errors.At(JsonPointer::Key(r.pointer, "asset"),
                            found.empty() ? "no " + type + " asset named '" + r.written.target + "'"
                                          : "ambiguous: " + std::to_string(found.size()) + " assets named '" +
                                                r.written.target + "' are a " + type);
            }
        }
        for (ContentError& e : f.errors.errors())
            errors.push_back(std::move(e));
    }
    for (auto& s : states) {
        if (!s->ok) continue;
        for (ContentError& w : s->warnings.errors())
            warnings_.push_back(std::move(w));
        for (auto& a : s->assets) {
            // Must come before the move, which empties `a`. The asset itself stays where it is in
            // memory, so the plain pointer in byName_ remains good while assets_ owns it.
            byName_.emplace(a->name, a.get());
            assets_.push_back(std::move(a));
        }
    }
    return errors;
}

// Hands all .json files lying directly in the folder to a single Add, so they may refer to each
// other in any order. A file that cannot be read is reported and does not hold up the rest.
std::vector<ContentError> AssetCatalogue::AddFolder(const std::filesystem::path& folder,
                                                    const std::string& label) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A missing folder counts as empty, not as an error.
    if (!fs::is_directory(folder, ec)) return {};
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") paths.push_back(it->path());
    // Directory order is unspecified. Sorting fixes which of two files with clashing names is
    // refused, and the order of assets and errors.
    std::sort(paths.begin(), paths.end());
    // The folder may itself be reached through a link, so it is resolved the same way as the files
    // compared with it.
    const fs::path base = fs::weakly_canonical(folder, ec);
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<ContentError> errors;
    for (const fs::path& p : paths) {
        const std::string name = label + "/" + p.filename().string();
        // A link may point anywhere; what it leads to must be a file of this folder.
        const fs::path real = fs::weakly_canonical(p, ec);
        // Compares the direct parent: a link to another file of this folder passes, while one into
        // a subfolder or elsewhere is refused.
        if (!ec && real.parent_path() != base) {
            errors.push_back(
                {name, "", 0, 0,
                 "the path leaves the content root (it leads to " + TextFile::Printable(real.string()) + ")",
                 false});
            continue;
        }
        TextFile::Result read = TextFile::Read(p.string(), kMaxFileBytes);
        if (!read.ok()) {
            errors.push_back({name, "", 0, 0, read.reason, false});
            continue;
        }
        files.emplace_back(name, std::move(read.text));
    }
    // Asset files name models, textures and sounds relative to the folder above: "content/assets"
    // gives "content". Pass the folder without a trailing slash, since parent_path of
    // "content/assets/" is "content/assets". A bare "assets" has an empty parent, which Add takes
    // as no root.
    modelRoot_ = folder.parent_path();
    std::vector<ContentError> more = Add(files);
    // The root holds for this one Add only. Later calls with plain text have none, and naming a
    // file there is an error.
    modelRoot_.clear();
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

// Finds the assets with this name whose type is `type` or derived from it. Several can match,
// since names are unique only per exact type.
std::vector<Asset*> AssetCatalogue::Match(std::string_view name, const TypeInfo& type) const {
    std::vector<Asset*> out;
    auto range = byName_.equal_range(std::string(name));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->type().IsA(type)) out.push_back(it->second);
    // equal_range order is unspecified; keep catalogue order.
    std::sort(out.begin(), out.end(), [this](Asset* a, Asset* b) {
        // Finds each position by scanning assets_, on every comparison. That suits the few assets
        // that share a name, but would be slow for sorting a long list.
        auto ia = std::find_if(assets_.begin(), assets_.end(), [a](const auto& p) { return p.get() == a; });
        auto ib = std::find_if(assets_.begin(), assets_.end(), [b](const auto& p) { return p.get() == b; });
        return ia < ib;
    });
    return out;
}

// Walks assets_ itself, so the result is already in catalogue order and needs no sorting.
std::vector<Asset*> AssetCatalogue::All(const TypeInfo& type) const {
    std::vector<Asset*> out;
    for (const auto& a : assets_)
        if (a->type().IsA(type)) out.push_back(a.get());
    return out;
}

}  // namespace engine
