// Resource, scene and asset loading with a per-path cache.
#include "engine/content/Resources.h"

#include <system_error>

#include "engine/content/ContentLoader.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"

namespace engine {
namespace {

// Loads templates and scenes from JSON files under the content root and keeps one entry for each
// path, so the outcome, good or bad, is remembered. Load, LoadNested, LoadScene, CheckTemplate and
// CheckScene share LoadEntry, which fills that cache, and differ in how they report a failure.
// While a template is being built its path sits on the loading_ stack, where LoadNested looks for
// circles. Assets take a separate way: EnsureAssets reads their folder once, on first need.
constexpr size_t kMaxFileBytes = 16u << 20;

// The repository's content folder, found from this source file's place (engine/content/).
std::filesystem::path BuiltInContentRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content";
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

TypeRegistry& Resources::types() const {
    return world_.types();
}

// Reads nothing yet; the root and the assets wait until they are first needed.
Resources::Resources(World& world) : world_(world) {}

Resources::~Resources() {
    // Templates may refer to each other and to assets; Refs are weak, so the order does not matter.
    templates_.clear();
    scenes_.clear();
}

// Works out the root on the first call and keeps it, so a later change of the world's option has
// no effect here.
const std::filesystem::path& Resources::contentRoot() {
    if (!rootResolved_) {
        rootResolved_ = true;
        root_ = RootFor(world_.options().contentRoot);
    }
    return root_;
}

// An empty setting selects the built-in folder. The folder need not exist: weakly_canonical
// accepts that, and LoadEntry reports it.
std::filesystem::path Resources::RootFor(const std::string& contentRoot) {
    std::filesystem::path root = contentRoot;
    if (root.empty()) root = BuiltInContentRoot();
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(root, ec);
    return ec ? root : canonical;
}

// firstLoadError_ keeps the first error it is given; later calls log theirs but do not replace it.
void Resources::LogErrors(const std::vector<ContentError>& errors) {
    if (firstLoadError_.empty() && !errors.empty()) firstLoadError_ = errors.front().ToString();
    for (const ContentError& e : errors)
        world_.log().Error(e.ToString());
}

// Returns the entry for `path`, loading it on the first request. Templates and scenes have
// separate maps, so one name can serve both. Failures stay in the map too, so asking again neither
// rereads the file nor logs its errors a second time.
Resources::Entry& Resources::LoadEntry(ContentKind kind, const std::string& path) {
    auto& map = kind == ContentKind::Template ? templates_ : scenes_;
    if (auto it = map.find(path); it != map.end()) return *it->second;
    // The entry goes into the map before the file is read, so a request for the same path during
    // loading finds it. It is held by pointer, which keeps `e` valid while nested templates add
    // entries of their own.
    Entry& e = *map.emplace(path, std::make_unique<Entry>()).first->second;
    const char* folder = kind == ContentKind::Template ? "resources" : "scenes";
    e.file = std::string(folder) + "/" + path + ".json";
    // Broken entries are logged at once. Missing ones are left to the caller, which reports them
    // in its own words.
    auto fail = [&](State state, std::string message) -> Entry& {
        e.state = state;
        e.errors.push_back({e.file, "", 0, 0, std::move(message), false});
        if (state == State::Broken) LogErrors(e.errors);
        return e;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(contentRoot(), ec))
        return fail(State::Missing, "the content folder " + contentRoot().string() + " does not exist");
    std::filesystem::path file;
    std::string why;
    if (!ContentPath::Resolve(contentRoot(), folder, path, file, why)) return fail(State::Broken, why);
    // Read only as a regular file of bounded size: a FIFO would block, a device never end.
    TextFile::Result read = TextFile::Read(file.string(), kMaxFileBytes);
    if (read.status == TextFile::Status::Missing) {
        // Looks at the unresolved name, since a link whose target is gone would otherwise read as
        // a file that was never there.
        const std::filesystem::path link = contentRoot() / folder / (path + ".json");
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(link, ec)))
            return fail(State::Missing,
                        "it is a link to " +
                            TextFile::Printable(std::filesystem::read_symlink(link, ec).string()) +
                            ", which does not exist");
        return fail(State::Missing, "no such file");
    }
    if (!read.ok()) return fail(State::Broken, read.reason);

    // The path must be on the stack exactly while its content is built, or LoadNested would miss a
    // circle or report a false one. Scenes stay off it, as it holds template paths only.
    if (kind == ContentKind::Template) loading_.push_back(path);
    LoadedContent loaded = ContentLoader(*this, e.file, kind == ContentKind::Template ? path : std::string())
                               .Load(read.text, kind);
    if (kind == ContentKind::Template) loading_.pop_back();
    if (!loaded.ok()) {
        e.errors = std::move(loaded.errors);
        e.state = State::Broken;
        LogErrors(e.errors);
        return e;
    }
    e.roots = std::move(loaded.roots);
    e.state = State::Ready;
    // Records the address of each root for PathOf. Moving the list of roots above does not move
    // the objects themselves.
    if (kind == ContentKind::Template)
        for (const auto& r : e.roots)
            templatePaths_[r.get()] = path;
    return e;
}

// Gives the first root of the template, or null after logging why. The cache owns the object, so
// the caller must not delete it.
const SceneObject* Resources::Load(std::string_view path) {
    const std::string call = "Resources.Load(" + Quoted(path) + ")";
    if (std::string problem = ContentPath::Problem(path); !problem.empty()) {
        world_.log().Error(call + ": invalid resource path: " + problem);
        return nullptr;
    }
    // Must be asked before LoadEntry, which adds the path. It decides whether the message points
    // to errors just logged or to those of an earlier load.
    const bool cached = templates_.count(std::string(path)) > 0;
    Entry& e = LoadEntry(ContentKind::Template, std::string(path));
    switch (e.state) {
        case State::Ready:
            return e.roots.empty() ? nullptr : e.roots.front().get();
        case State::Missing:
            world_.log().Warning(call + ": no such resource (" + e.file + ": " + e.errors.front().message +
                                 ")");
            return nullptr;
        case State::Loading:
        case State::Broken:
            world_.log().Error(call + ": " + e.file + " has errors" +
                               (cached ? " (listed when it was first loaded)" : " (listed above)") +
                               "; nothing is loaded");
            return nullptr;
    }
    return nullptr;
}

// Puts the reason in `why` for the caller to report, where Load would log it. A broken file's own
// errors are still logged by LoadEntry.
const SceneObject* Resources::LoadNested(std::string_view path, std::string& why) {
    if (std::string problem = ContentPath::Problem(path); !problem.empty()) {
        why = problem;
        return nullptr;
    }
    const std::string key(path);
    // With a, b, c on the stack and b requested, `why` becomes "circular: b -> c -> b"; a is left
    // out because it is not part of the circle.
    for (size_t i = 0; i < loading_.size(); ++i) {
        if (loading_[i] != key) continue;
        why = "circular: ";
        for (size_t k = i; k < loading_.size(); ++k)
            why += loading_[k] + " -> ";
        why += key;
        return nullptr;
    }
    // Limits how deep the loading can recurse. A template already in the cache is allowed at any
    // depth, since it needs no further loading.
    if (loading_.size() >= kMaxNesting && !templates_.count(key)) {
        why = "templates nest more than " + std::to_string(kMaxNesting) + " deep";
        return nullptr;
    }
    Entry& e = LoadEntry(ContentKind::Template, key);
    switch (e.state) {
        case State::Ready:
            return e.roots.front().get();
        case State::Missing:
            why = "no such resource (" + e.file + ": " + e.errors.front().message + ")";
            break;
        case State::Loading:
        case State::Broken:
            why = e.file + " has errors";
            break;
    }
    return nullptr;
}

// Gives all roots of the scene, still owned by the cache. A missing scene is logged as an error,
// while a missing template in Load is only a warning.
const std::vector<std::unique_ptr<SceneObject>>* Resources::LoadScene(std::string_view name) {
    const std::string call = "scene " + Quoted(name);
    if (std::string problem = ContentPath::Problem(name); !problem.empty()) {
        world_.log().Error(call + ": invalid scene name: " + problem);
        return nullptr;
    }
    Entry& e = LoadEntry(ContentKind::Scene, std::string(name));
    if (e.state == State::Ready) return &e.roots;
    if (e.state == State::Missing) {
        world_.log().Error(call + ": no such scene (" + e.file + ": " + e.errors.front().message + ")");
    } else {
        world_.log().Error(call + ": " + e.file + " has errors; nothing is loaded");
    }
    return nullptr;
}

// Knows only the roots of cached templates; a child object, or one from a scene, gives an empty
// string.
std::string Resources::PathOf(const SceneObject& object) const {
    auto it = templatePaths_.find(&object);
    return it == templatePaths_.end() ? std::string() : it->second;
}

// An empty list means the template loaded. This is a real load: it fills the cache, and a broken
// file is logged the first time.
std::vector<ContentError> Resources::CheckTemplate(std::string_view path) {
    if (std::string problem = ContentPath::Problem(path); !problem.empty())
        return {{"resources/" + std::string(path) + ".json", "", 0, 0, "invalid resource path: " + problem,
                 false}};
    return LoadEntry(ContentKind::Template, std::string(path)).errors;
}

std::vector<ContentError> Resources::CheckScene(std::string_view name) {
    if (std::string problem = ContentPath::Problem(name); !problem.empty())
        return {{"scenes/" + std::string(name) + ".json", "", 0, 0, "invalid scene name: " + problem, false}};
    return LoadEntry(ContentKind::Scene, std::string(name)).errors;
}

std::vector<ContentError> Resources::CheckAssets() {
    EnsureAssets();
    return assetErrors_;
}

// Builds content from memory and leaves this text's result out of the cache: the caller owns the
// roots, and the errors are returned, not logged here. A `selfPath` goes on the loading stack, so
// text that leads back to its own path counts as circular.
LoadedContent Resources::LoadText(std::string_view text, ContentKind kind, const std::string& file,
                                  const std::string& selfPath) {
    if (!selfPath.empty()) loading_.push_back(selfPath);
    LoadedContent out = ContentLoader(*this, file, selfPath).Load(text, kind);
    if (!selfPath.empty()) loading_.pop_back();
    return out;
}

void Resources::EnsureAssets() {
    if (assetsLoaded_) return;
    // Set before the work, so the folder is not scanned again after a failure or by a call made
    // during the scan.
    assetsLoaded_ = true;
    std::error_code ec;
    // Without a content folder there are simply no assets, and no error is recorded.
    if (!std::filesystem::is_directory(contentRoot(), ec)) return;
    assetErrors_ = assets_.AddFolder(contentRoot() / "assets", "assets");
    LogErrors(assetErrors_);
    for (const ContentError& w : assets_.warnings())
        world_.log().Warning(w.ToString());
}

const std::vector<ContentError>& Resources::AssetWarnings() {
    EnsureAssets();
    return assets_.warnings();
}

std::vector<Asset*> Resources::MatchAssets(std::string_view name, const TypeInfo& type) {
    EnsureAssets();
    return assets_.Match(name, type);
}

// Gives an asset only when exactly one matches. None and several both give null; MatchAssets tells
// them apart.
Asset* Resources::FindAsset(std::string_view name, const TypeInfo& type) {
    std::vector<Asset*> found = MatchAssets(name, type);
    return found.size() == 1 ? found.front() : nullptr;
}

std::vector<Asset*> Resources::Assets(const TypeInfo& type) {
    EnsureAssets();
    return assets_.All(type);
}

}  // namespace engine
