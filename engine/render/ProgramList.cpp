// Reading the program list: every value's type is checked before it is used.
#include "engine/render/ProgramList.h"

#include <system_error>
#include <unordered_map>

#include "engine/data/ErrorList.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonPointer.h"

namespace engine {

namespace {

// Program names become file names, so they are kept to a safe alphabet.
bool SafeName(const Json& v) {
    // The type test comes first because get_ref throws when the value is not a string.
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    // Accepted names have 1 to 64 characters; the empty case needs this test, since the loop below
    // would let it through.
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The error_code overload makes a path that cannot be examined count as no regular file instead of
// throwing.
bool RegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// Errors are gathered rather than thrown: a faulty entry is recorded and skipped, and reading goes
// on so one run can report several. The list is returned only if nothing was recorded at all.
Result<ProgramList> ProgramList::Read(const Json& doc, const std::string& file,
                                      const std::filesystem::path* root) {
    ErrorList errors(file);
    // Each contains test stands before the lookup of the same key, because operator[] on a const
    // object requires the key to exist.
    if (!doc.is_object() || !doc.contains("programs") || !doc["programs"].is_array() ||
        !doc.contains("shaders") || !doc["shaders"].is_object() || !doc.contains("default") ||
        !doc["default"].is_string()) {
        errors.At("", "expected {\"default\": NAME, \"programs\": [...], \"shaders\": {...}}");
        return errors.Take();
    }
    // Every program is compiled when the viewer starts, so a list far beyond any real one is refused.
    if (doc["programs"].size() > kMaxPrograms)
        errors.At("/programs", "more than " + std::to_string(kMaxPrograms) + " programs");
    if (doc["shaders"].size() > kMaxShaders)
        errors.At("/shaders", "more than " + std::to_string(kMaxShaders) + " shader names");
    // Returns before the loops, so an oversized list is refused without walking its entries.
    if (!errors.empty()) return errors.Take();
    ProgramList list;
    const Json& programs = doc["programs"];
    // Filled as soon as an entry's name is accepted, before its other keys are checked, so a
    // program with a wrong blend still counts as listed.
    std::unordered_map<std::string, size_t> listed;  // program name -> its index
    for (size_t i = 0; i < programs.size(); ++i) {
        const Json& p = programs[i];
        const std::string at = "/programs/" + std::to_string(i);
        if (!p.is_object() || !p.contains("name") || !SafeName(p["name"])) {
            errors.At(at, "a program needs a \"name\" of lower-case letters, digits and '_'");
            continue;
        }
        Program info;
        info.name = p["name"].get<std::string>();
        // The error count at this point is compared again below; any growth means this entry
        // failed.
        const size_t before = errors.size();
        // One name, one program: a second would be compiled and then never drawn with.
        if (auto [it, fresh] = listed.emplace(info.name, i); !fresh)
            errors.At(at + "/name", "program \"" + info.name + "\" is listed already (/programs/" +
                                        std::to_string(it->second) + ")");
        // A missing key gives the fallback silently, a wrong type gives it with an error. The
        // fallback is itself a valid word, so the checks on the result do not report the same key
        // twice.
        auto text = [&](const char* key, const char* fallback) -> std::string {
            if (!p.contains(key)) return fallback;
            if (!p[key].is_string()) {
                errors.At(at + "/" + key, "expected a string, got " + JsonText::Describe(p[key]));
                return fallback;
            }
            return p[key].get<std::string>();
        };
        auto flag = [&](const char* key, bool fallback) {
            if (!p.contains(key)) return fallback;
            if (!p[key].is_boolean()) {
                errors.At(at + "/" + key, "expected true or false, got " + JsonText::Describe(p[key]));
                return fallback;
            }
            return p[key].get<bool>();
        };
        const std::string blend = text("blend", "opaque");
        // An unknown word lands on Opaque here only to let the remaining keys be checked; the next
        // test records it, which keeps the entry out of the list.
        info.blend = blend == "alpha" ? Blend::Alpha : blend == "additive" ? Blend::Additive : Blend::Opaque;
        if (blend != "opaque" && blend != "alpha" && blend != "additive")
            errors.At(at + "/blend", "expected opaque, alpha or additive, got \"" + blend + "\"");
        const std::string cull = text("cull", "back");
        info.cull = cull == "front" ? Cull::Front : cull == "none" ? Cull::None : Cull::Back;
        if (cull != "back" && cull != "front" && cull != "none")
            errors.At(at + "/cull", "expected back, front or none, got \"" + cull + "\"");
        // The default follows the blend: "alpha" without "depthWrite" gives false, while an
        // explicit true or false in the entry wins.
        info.depthWrite = flag("depthWrite", info.blend == Blend::Opaque);
        info.depthTest = flag("depthTest", true);
        // An additive program without "queue" gets 3000; with "queue": 2500 it gets 2500.
        info.queue = info.blend == Blend::Opaque ? 2000 : 3000;
        if (p.contains("queue")) {
            const Json& q = p["queue"];
            if (auto n = JsonText::Whole(q, -100000, 100000))
                info.queue = static_cast<int>(*n);
            else
                errors.At(at + "/queue",
                          "expected a whole number from -100000 to 100000, got " + JsonText::Describe(q));
        }
        // A program may share the source files of another, with its own #defines.
        info.source = info.name;
        if (p.contains("source")) {
            // The name is joined into a path below, so it must pass the same alphabet as a program
            // name, which has no dots or separators.
            if (!SafeName(p["source"]))
                errors.At(at + "/source", "expected a name of lower-case letters, digits and '_'");
            else
                info.source = p["source"].get<std::string>();
        }
        if (p.contains("defines")) {
            if (!p["defines"].is_array()) {
                errors.At(at + "/defines", "expected a list of names");
            } else {
                for (const Json& d : p["defines"]) {
                    // Emptiness is tested apart because find_first_not_of returns npos for an
                    // empty string, just as it does for a good name.
                    if (!d.is_string() || d.get<std::string>().empty() ||
                        d.get<std::string>().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") !=
                            std::string::npos) {
                        errors.At(at + "/defines", "expected upper-case names");
                        break;
                    }
                    // One line per name in list order: ["FOG", "LIT"] becomes "#define
                    // FOG\n#define LIT\n".
                    info.defines += "#define " + d.get<std::string>() + "\n";
                }
            }
        }
        // Skips the disk check and the append when any key of this entry was refused.
        if (errors.size() != before) continue;
        // Without a root the disk is not touched; with one, both files must be present.
        if (root && (!RegularFile(*root / "shaders" / (info.source + ".vert")) ||
                     !RegularFile(*root / "shaders" / (info.source + ".frag")))) {
            errors.At(at, "cannot read shaders/" + info.source + ".vert and .frag");
            continue;
        }
        list.programs.push_back(std::move(info));
    }
    // Only consulted while nothing failed, when every listed name read as a program.
    auto known = [&](const std::string& name) { return listed.count(name) != 0; };
    list.fallback = doc["default"].get<std::string>();
    // An entry refused for its name never enters the map, so after an error a missing name may be
    // a mere consequence and is not reported.
    if (errors.empty() && !known(list.fallback))
        errors.At("/default", "no program \"" + list.fallback + "\"");
    for (const auto& [shader, program] : doc["shaders"].items()) {
        // The type is tested for each entry, the name only while no error stands; after the first
        // failure later entries are checked for type alone.
        if (!program.is_string() || (errors.empty() && !known(program.get<std::string>()))) {
            errors.At(JsonPointer::Key("/shaders", shader), "no such program");
            continue;
        }
        list.shaders.emplace_back(shader, program.get<std::string>());
    }
    if (!errors.empty()) return errors.Take();
    return list;
}

// Errors from reading the file are passed on as they are. Passing the root on makes Read check the
// source files too.
Result<ProgramList> ProgramList::Load(const std::filesystem::path& root) {
    Result<Json> doc = JsonFile::Read(root, kFile);
    if (!doc) return doc.TakeErrors();
    return Read(*doc, kFile, &root);
}

}  // namespace engine
