// Program compilation and the uniform tables.
#include "viewer/GlProgram.h"

#include <epoxy/gl.h>

#include "engine/render/Shader.h"

namespace kosmara::viewer {

namespace {

// Indexed by the `Uniform` value, so the order must match the enum: `Uniform::Texture0` is 9 and
// entry 9 is "uTexture0". The assertion below checks the length, not the order.
const char* const kFixedNames[] = {"uView",       "uProjection", "uCameraPos", "uTime",      "uLightCount",
                                   "uLightDir",   "uLightColor", "uAmbient",   "uModel",     "uTexture0",
                                   "uScreenSize", "uRight",      "uUp",        "uMainTexST", "uTexture0Srgb",
                                   "uImage",      "uSkyNoise"};
static_assert(sizeof kFixedNames / sizeof kFixedNames[0] == static_cast<size_t>(Uniform::Count));

// Returns 0 on failure with the shader already deleted, so the caller has nothing to release. Logs
// longer than the buffer are cut off.
unsigned Compile(GLenum kind, const std::string& source, const std::string& label, std::string& error) {
    const unsigned shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = label + ": " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlProgram::Build(const std::string& name, const std::string& vertexSource,
                      const std::string& fragmentSource, GlProgram& out, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, name + ".vert", error);
    if (!vs) return false;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name + ".frag", error);
    if (!fs) {
        // The vertex shader has compiled by now and belongs to no program yet, so it is deleted
        // here.
        glDeleteShader(vs);
        return false;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it along with the program, so both
    // outcomes of the link are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = name + ": link failed: " + log;
        glDeleteProgram(program);
        return false;
    }
    GlProgram p;
    p.program_ = program;
    p.name_ = name;
    // A name the linked program lacks gives -1, which glUniform calls silently ignore, so callers
    // can set a slot without checking it.
    for (int i = 0; i < static_cast<int>(Uniform::Count); ++i)
        p.fixed_[i] = glGetUniformLocation(program, kFixedNames[i]);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type,
                           uniformName);
        // The leading underscore separates shader properties from the fixed names, which start
        // with "u". Samplers, matrices and other types are skipped because `PropertyUniform` tells
        // only float from vec4.
        if (uniformName[0] != '_') continue;
        if (type != GL_FLOAT && type != GL_FLOAT_VEC4) continue;
        PropertyUniform u;
        u.location = glGetUniformLocation(program, uniformName);
        u.propertyId = engine::Shader::PropertyToId(uniformName);
        u.isFloat = type == GL_FLOAT;
        p.properties_.push_back(u);
    }
    // `out` changes only after a successful link; a program it already held is deleted by the
    // move.
    out = std::move(p);
    return true;
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// The move constructor delegates here and relies on `program_` starting at 0. Zeroing the source's
// handle keeps its destructor from deleting the program that has moved.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this == &other) return *this;
    if (program_) glDeleteProgram(program_);
    program_ = other.program_;
    other.program_ = 0;
    name_ = std::move(other.name_);
    for (int i = 0; i < static_cast<int>(Uniform::Count); ++i)
        fixed_[i] = other.fixed_[i];
    properties_ = std::move(other.properties_);
    return *this;
}

}  // namespace kosmara::viewer
