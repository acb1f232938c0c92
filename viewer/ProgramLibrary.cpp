// Reading the program list and compiling its GLSL files.
#include "viewer/ProgramLibrary.h"

#include "engine/render/ProgramList.h"

#include <filesystem>

#include "engine/core/TextFile.h"

#include "viewer/GlContext.h"

namespace kosmara::viewer {

namespace {

constexpr size_t kMaxSourceBytes = 1u << 20;

// A regular file of at most 1 MiB (a FIFO is refused without blocking).
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    engine::TextFile::Result r = engine::TextFile::Read(path.string(), kMaxSourceBytes);
    // The text is moved out even when the read failed, so only the return value tells whether it
    // is usable.
    out = std::move(r.text);
    return r.ok();
}

// Defines go right after the #version line, which must stay first. The sources' own "#version 330
// core" becomes the one this platform's GL takes.
void InsertDefines(std::string& source, const std::string& defines) {
    const size_t eol = source.find('\n');
    const size_t end = eol == std::string::npos ? source.size() : eol;
    // The whole first line has to match: one with a trailing space or carriage return is left as
    // it is.
    if (source.compare(0, end, "#version 330 core") == 0) source.replace(0, end, GlContext::ShaderVersion());
    if (defines.empty()) return;
    // Searched again because the replacement may have changed the line's length, which makes the
    // earlier position stale. With a 17-character version line the newline is at 17 and the
    // defines go in at 18.
    const size_t next = source.find('\n');
    source.insert(next == std::string::npos ? source.size() : next + 1, defines);
}

}  // namespace

// Stops at the first failure, leaving default_ null, so ForShader may be called only after this
// has returned true.
bool ProgramLibrary::Load(const std::string& contentRoot, std::string& error) {
    const std::filesystem::path root(contentRoot);
    engine::Result<engine::ProgramList> list = engine::ProgramList::Load(root);
    if (!list) {
        error = list.FirstError();
        return false;
    }
    const std::filesystem::path dir = root / "shaders";
    for (const engine::ProgramList::Program& p : list->programs) {
        auto info = std::make_unique<ProgramInfo>();
        info->name = p.name;
        // Any value other than Alpha or Additive becomes Opaque.
        info->blend = p.blend == engine::ProgramList::Blend::Alpha      ? BlendMode::Alpha
                      : p.blend == engine::ProgramList::Blend::Additive ? BlendMode::Additive
                                                                        : BlendMode::Opaque;
        info->cull = p.cull == engine::ProgramList::Cull::Front  ? CullMode::Front
                     : p.cull == engine::ProgramList::Cull::None ? CullMode::None
                                                                 : CullMode::Back;
        info->depthWrite = p.depthWrite;
        info->depthTest = p.depthTest;
        info->queue = p.queue;
        std::string vs, fs;
        if (!ReadFile(dir / (p.source + ".vert"), vs) || !ReadFile(dir / (p.source + ".frag"), fs)) {
            error = std::string(engine::ProgramList::kFile) + ": cannot read shaders/" + p.source +
                    ".vert and .frag";
            return false;
        }
        InsertDefines(vs, p.defines);
        InsertDefines(fs, p.defines);
        // Labelled by program name, not source file, since two programs can build the same source
        // with different defines.
        if (!GlProgram::Build("shaders/" + info->name, vs, fs, info->program, error)) return false;
        // The maps keep raw pointers. They stay valid as the vector grows because each ProgramInfo
        // is its own heap object, and this one must be taken before the move below empties info.
        byProgram_[info->name] = info.get();
        programs_.push_back(std::move(info));
    }
    // at() throws on a name that was not built, where operator[] would quietly store a null
    // pointer.
    default_ = byProgram_.at(list->fallback);
    for (const auto& [shader, program] : list->shaders)
        byShader_[shader] = byProgram_.at(program);
    return true;
}

const ProgramInfo& ProgramLibrary::ForShader(std::string_view shaderName,
                                             const std::function<void(const std::string&)>& warn) {
    if (shaderName.empty()) return *default_;
    // Looks up by string_view without building a std::string, which matters as this runs for each
    // visible mesh renderer.
    if (auto it = byShader_.find(shaderName); it != byShader_.end()) return *it->second;
    if (warned_.find(shaderName) != warned_.end()) return *default_;
    warned_.emplace(shaderName);
    // The sky pass hands in an empty function, and calling that would throw.
    if (warn)
        warn("viewer: no program for shader \"" + std::string(shaderName) + "\"; drawing it with \"" +
             default_->name + "\"");
    return *default_;
}

// Null for an unknown name, which callers take as a pass to skip.
const ProgramInfo* ProgramLibrary::Named(std::string_view programName) const {
    auto it = byProgram_.find(programName);
    return it == byProgram_.end() ? nullptr : it->second;
}

}  // namespace kosmara::viewer
