// An OpenGL 3.3 core context without a window: EGL on Mesa's surfaceless platform (the software
// rasteriser when there is no GPU), so frames can be drawn on machines with no display at all.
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
    // The GL_RENDERER string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
    const std::string& rendererName() const { return renderer_; }

private:
    GlContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string renderer_;
};

}  // namespace kosmara::viewer
