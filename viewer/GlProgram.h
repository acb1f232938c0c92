// One linked GLSL program with its uniforms looked up once: the viewer's fixed uniforms by slot, and
// every uniform named like a shader property ("_Color", "_AsteroidOrigin") by property id, so a draw
// sets material and global values without a string lookup.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kosmara::viewer {

// The uniforms every program may declare; a program that lacks one simply ignores it.
enum class Uniform : int {
    View,          // mat4 uView
    Projection,    // mat4 uProjection
    CameraPos,     // vec3 uCameraPos
    Time,          // float uTime
    LightCount,    // int uLightCount
    LightDir,      // vec4 uLightDir[4]: xyz direction the light travels (w 0) or position (w 1)
    LightColor,    // vec4 uLightColor[4]: rgb × intensity, a = range
    Ambient,       // vec3 uAmbient
    Model,         // mat4 uModel (non-instanced draws)
    Texture0,      // sampler2D uTexture0
    ScreenSize,    // vec2 uScreenSize
    Right,         // vec3 uRight: the camera's right axis (billboards)
    Up,            // vec3 uUp: the camera's up axis
    MainTexST,     // vec4 uMainTexST: the main texture's scale (xy) and offset (zw)
    Texture0Srgb,  // float uTexture0Srgb: 1 when uTexture0 holds colour decoded from sRGB, to re-encode
    Image,         // float uImage: 1 when the GUI draws an image, 0 for the font atlas's coverage
    SkyNoise,      // samplerCube uSkyNoise: the star sky's nebula noise, baked once (texture unit 1)
    Count
};

// A uniform named after a shader property: set from the material, else from the world's globals.
struct PropertyUniform {
    int location = -1;
    int propertyId = 0;
    bool isFloat = false;  // float, else vec4
};

class GlProgram {
public:
    // Compiles and links; on failure `error` holds the driver's log, prefixed by `name`.
    static bool Build(const std::string& name, const std::string& vertexSource,
                      const std::string& fragmentSource, GlProgram& out, std::string& error);
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept { *this = std::move(other); }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned handle() const { return program_; }
    int location(Uniform u) const { return fixed_[static_cast<int>(u)]; }
    const std::vector<PropertyUniform>& properties() const { return properties_; }
    const std::string& name() const { return name_; }

private:
    unsigned program_ = 0;
    std::string name_;
    int fixed_[static_cast<int>(Uniform::Count)] = {};
    std::vector<PropertyUniform> properties_;
};

}  // namespace kosmara::viewer
