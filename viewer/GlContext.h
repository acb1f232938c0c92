// An OpenGL 3.3 core context without a window: EGL on Mesa's surfaceless platform (the software
// rasteriser when there is no GPU), so frames can be drawn on machines with no display at all.
// In the browser build (GlContextWeb.cpp) there is no headless context: the page's canvas is the
// window, and the GL is WebGL 2.
#pragma once
#include <memory>
#include <string>

namespace kosmara::viewer {

class GlContext {
public:
    // Creates and makes current a headless context; on failure `error` says why and null is returned.
    static std::unique_ptr<GlContext> CreateHeadless(std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void MakeCurrent();
    // The first line of every shader on this platform: the shaders are written for GLSL 3.30 core,
    // and WebGL 2 takes GLSL ES 3.00, with default precisions.
    static const char* ShaderVersion();
    // The GL_RENDERER string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return renderer_; }

private:
    GlContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
};

}  // namespace kosmara::viewer
