// Reading the program list and compiling its GLSL files.
#include "viewer/ProgramLibrary.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kosmara::viewer {

namespace {

// Program names become file names, so they are kept to a safe alphabet.
bool SafeName(const std::string& s) {
    // Loads the list of GPU programs from JSON, builds each from its GLSL files and answers which
    // program draws a given shader. Load first fills programs_, which owns the entries, then
    // points default_ and byShader_ at them through byProgram_, so those steps cannot be swapped.
    // ForShader falls back to the default program and Named returns null for an unknown name. Load
    // must have succeeded before ForShader is called, because the fallback dereferences default_.
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    // The error_code overload reports a missing path as false instead of throwing, and directories
    // are refused too.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    // Only the input stream is tested, so a file that cannot be opened fails while an empty one
    // counts as read.
    return static_cast<bool>(f) || f.eof();
}

// Defines go right after the #version line, which must stay first.
void InsertDefines(std::string& source, const std::string& defines) {
    if (defines.empty()) return;
    // With "#version 330 core" as the first line, the defines start on the second, ahead of all
    // code that tests them.
    const size_t eol = source.find('\n');
    source.insert(eol == std::string::npos ? source.size() : eol + 1, defines);
}

}  // namespace

// Needs a current GL context, since programs are built along the way. It stops at the first
// problem with `error` naming the place in the list; programs built before that stay in the
// library.
bool ProgramLibrary::Load(const std::string& contentRoot, std::string& error) {
    const std::filesystem::path dir = std::filesystem::path(contentRoot) / "shaders";
    const std::string listName = "shaders/programs.json";
    std::string text;
    if (!ReadFile(dir / "programs.json", text)) {
        error = listName + ": cannot read the program list";
        return false;
    }
    // The last argument turns off exceptions, so malformed JSON comes back as a discarded value
    // and ends in the error below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("programs") || !doc["programs"].is_array() ||
        !doc.contains("shaders") || !doc["shaders"].is_object() || !doc.contains("default") ||
        !doc["default"].is_string()) {
        error = listName + ": expected {\"default\": NAME, \"programs\": [...], \"shaders\": {...}}";
        return false;
    }
    const nlohmann::json& list = doc["programs"];
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& p = list[i];
        // Gives the entry's position in the list, so a message can point at it even when its name
        // is missing or unusable.
        const std::string where = listName + ": /programs/" + std::to_string(i);
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
            !SafeName(p["name"].get<std::string>())) {
            error = where + ": a program needs a \"name\" of lower-case letters, digits and '_'";
            return false;
        }
        auto info = std::make_unique<ProgramInfo>();
        info->name = p["name"].get<std::string>();
        const std::string blend = p.value("blend", "opaque");
        info->blend = blend == "alpha"      ? BlendMode::Alpha
                      : blend == "additive" ? BlendMode::Additive
                                            : BlendMode::Opaque;
        // An unknown word has become Opaque above, so it is the text that is checked here, not the
        // enum.
        if (blend != "opaque" && blend != "alpha" && blend != "additive") {
            error = where + "/blend: expected opaque, alpha or additive, got \"" + blend + "\"";
            return false;
        }
        const std::string cull = p.value("cull", "back");
        info->cull = cull == "front" ? CullMode::Front : cull == "none" ? CullMode::None : CullMode::Back;
        // The defaults for depth writes and queue follow from the blend mode, which must be
        // settled first. An entry with only a name and "blend": "additive" gets no depth writes,
        // depth testing on, queue 3000 and back-face culling; an opaque one writes depth and gets
        // queue 2000.
        info->depthWrite = p.value("depthWrite", info->blend == BlendMode::Opaque);
        info->depthTest = p.value("depthTest", true);
        info->queue = p.value("queue", info->blend == BlendMode::Opaque ? 2000 : 3000);
        // A program may share the source files of another, with its own #defines.
        const std::string source = p.value("source", info->name);
        // This name also becomes part of a path; without dots or slashes it cannot lead out of the
        // shaders directory.
        if (!SafeName(source)) {
            error = where + "/source: expected a name of lower-case letters, digits and '_'";
            return false;
        }
        std::string defines;
        if (p.contains("defines")) {
            if (!p["defines"].is_array()) {
                error = where + "/defines: expected a list of names";
                return false;
            }
            for (const auto& d : p["defines"]) {
                // Limiting the characters keeps a define to a bare name: no spaces, values or line
                // breaks can slip into the GLSL.
                if (!d.is_string() || d.get<std::string>().find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") != std::string::npos) {
                    error = where + "/defines: expected upper-case names";
                    return false;
                }
                defines += "#define " + d.get<std::string>() + "\n";
            }
        }
        std::string vs, fs;
        if (!ReadFile(dir / (source + ".vert"), vs) || !ReadFile(dir / (source + ".frag"), fs)) {
            error = where + ": cannot read shaders/" + source + ".vert and .frag";
            return false;
        }
        // Both stages get the same defines, so a variant stays consistent between its vertex and
        // fragment code.
        InsertDefines(vs, defines);
        InsertDefines(fs, defines);
        if (!GlProgram::Build("shaders/" + info->name, vs, fs, info->program, error)) return false;
        // The raw pointer is taken before ownership moves into the list. It stays good as the list
        // grows, because only the unique_ptr moves and not the ProgramInfo.
        byProgram_[info->name] = info.get();
        programs_.push_back(std::move(info));
    }
    const std::string fallback = doc["default"].get<std::string>();
    auto it = byProgram_.find(fallback);
    if (it == byProgram_.end()) {
        error = listName + ": /default: no program \"" + fallback + "\"";
        return false;
    }
    default_ = it->second;
    for (auto& [shader, program] : doc["shaders"].items()) {
        // A value that is not a string is treated as a failed lookup, so both cases share one
        // error.
        auto p = program.is_string() ? byProgram_.find(program.get<std::string>()) : byProgram_.end();
        if (p == byProgram_.end()) {
            error = listName + ": /shaders/" + shader + ": no such program";
            return false;
        }
        byShader_[shader] = p->second;
    }
    return true;
}

// An empty name gets the default program silently, while an unknown one is also reported through
// `warn`.
const ProgramInfo& ProgramLibrary::ForShader(std::string_view shaderName,
                                             const std::function<void(const std::string&)>& warn) {
    if (shaderName.empty()) return *default_;
    if (auto it = byShader_.find(shaderName); it != byShader_.end()) return *it->second;
    // Remembering the name limits an unknown shader to one warning, however many draws use it. It
    // is recorded even when `warn` is empty.
    if (warned_.find(shaderName) != warned_.end()) return *default_;
    warned_.emplace(shaderName);
    if (warn)
        warn("viewer: no program for shader \"" + std::string(shaderName) + "\"; drawing it with \"" +
             default_->name + "\"");
    return *default_;
}

// Looks up by program name, not shader name, and leaves a missing program to the caller: the GUI
// painter, for one, then draws nothing.
const ProgramInfo* ProgramLibrary::Named(std::string_view programName) const {
    auto it = byProgram_.find(programName);
    return it == byProgram_.end() ? nullptr : it->second;
}

}  // namespace kosmara::viewer
