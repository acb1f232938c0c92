// ProgramList: what content/shaders/programs.json says about the GLSL programs (blend, cull, depth,
// queue, shared sources with #defines) and which program each shader name of the catalogue draws
// with. Read here, so the content check and the viewer refuse a broken list with the same located
// error; the viewer compiles what it lists.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/JsonText.h"
#include "engine/data/Result.h"

namespace engine {

struct ProgramList {
    enum class Blend { Opaque, Alpha, Additive };
    enum class Cull { Back, Front, None };

    struct Program {
        std::string name;
        Blend blend = Blend::Opaque;
        Cull cull = Cull::Back;
        bool depthWrite = true;
        bool depthTest = true;
        // Drawn after everything opaque, far to near (blended ones), or first (sky).
        int queue = 2000;
        // The .vert and .frag files' name under shaders/ (another program's, to share them).
        std::string source;
        // "#define NAME\n" lines to insert after the #version line.
        std::string defines;
    };

    static constexpr const char* kFile = "shaders/programs.json";
    static constexpr size_t kMaxPrograms = 1000;
    static constexpr size_t kMaxShaders = 10000;

    std::vector<Program> programs;
    std::string fallback;                                      // the "default" program's name
    std::vector<std::pair<std::string, std::string>> shaders;  // shader name -> program name, in order

    // Reads a parsed list; errors are located in `file`. With a `root`, each program's source files
    // must also exist under root/shaders/.
    static Result<ProgramList> Read(const Json& doc, const std::string& file,
                                    const std::filesystem::path* root = nullptr);
    // <root>/shaders/programs.json through the content reader.
    static Result<ProgramList> Load(const std::filesystem::path& root);
};

}  // namespace engine
