// The GLSL programs of content/shaders/ and which engine shader draws with which of them
// (content/shaders/programs.json). A shader name without a program draws with the default program and
// is reported once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/StringHash.h"
#include "viewer/GlProgram.h"

namespace kosmara::viewer {

enum class BlendMode { Opaque, Alpha, Additive };
enum class CullMode { Back, Front, None };

struct ProgramInfo {
    std::string name;
    GlProgram program;
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
    // Drawn after everything opaque, far to near (blended ones), or first (sky).
    int queue = 2000;
};

class ProgramLibrary {
public:
    // Reads <contentRoot>/shaders/programs.json and compiles every program it lists. False with
    // `error` naming the file and place when a file is missing or a program does not compile.
    bool Load(const std::string& contentRoot, std::string& error);

    // The program for an engine shader name (empty: the default). `warn` is called once per unknown name.
    const ProgramInfo& ForShader(std::string_view shaderName,
                                 const std::function<void(const std::string&)>& warn);
    // A program by its own name (the viewer's built-in passes: "gui", "particles_additive", ...).
    const ProgramInfo* Named(std::string_view programName) const;

private:
    std::vector<std::unique_ptr<ProgramInfo>> programs_;
    std::unordered_map<std::string, const ProgramInfo*, engine::StringHash, std::equal_to<>> byProgram_;
    std::unordered_map<std::string, const ProgramInfo*, engine::StringHash, std::equal_to<>> byShader_;
    std::unordered_set<std::string, engine::StringHash, std::equal_to<>> warned_;
    const ProgramInfo* default_ = nullptr;
};

}  // namespace kosmara::viewer
