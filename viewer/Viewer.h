// The viewer's front door: draws a world (3D passes, then the GUI) into an off-screen frame of a given
// size, headless, or into the current window's framebuffer, and reads frames back as images.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "viewer/FrameStats.h"
#include "viewer/Image.h"

namespace engine {
class World;
struct DrawCommand;
}  // namespace engine

namespace kosmara::viewer {

class GlContext;
class SceneRenderer;
class GuiPainter;
class PostProcess;

class Viewer {
public:
    // A viewer with its own headless GL context and an off-screen frame of width x height.
    static std::unique_ptr<Viewer> CreateHeadless(const std::string& contentRoot, int width, int height,
                                                  std::string& error);
    // A viewer drawing into the framebuffer of the GL context current on this thread (a window's).
    static std::unique_ptr<Viewer> CreateForCurrentContext(const std::string& contentRoot,
                                                           std::string& error);
    ~Viewer();

    // Sets the frame size (and, headless, rebuilds the off-screen frame).
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws every camera of `world`, then its GUI draw list. A missing font leaves text out.
    FrameStats Draw(engine::World& world);
    // Draws `commands` over the frame drawn last (screen pixels): menus and overlays of the front end,
    // outside any world's frame.
    void DrawOverlay(const std::vector<engine::DrawCommand>& commands);
    // Whether mesh items that cannot show are left out before drawing (on by default; the picture is
    // the same either way).
    void SetCulling(bool on);
    // Bloom (the glow of emissive parts, shots and flames) and multisampling of the 3D passes, for slow
    // machines: bloom is on by default, and samples kAutoSamples (4 on a GPU, none on a software
    // rasteriser, where each sample costs as much as the frame). Samples are capped by the context; 0
    // or 1 means none.
    static constexpr int kAutoSamples = -1;
    void SetEffects(bool bloom, int samples);
    bool bloom() const;
    // The samples the last frame was drawn with (0: none).
    int samples() const;
    // The last drawn frame, top row first.
    void ReadPixels(Image& out) const;
    // The warning of set-up that did not stop the viewer (no font), else empty.
    const std::string& setupWarning() const { return setupWarning_; }

private:
    Viewer();
    bool Init(const std::string& contentRoot, std::string& error);
    void BuildFrame();
    void FreeFrame();

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<GuiPainter> gui_;
    std::unique_ptr<PostProcess> post_;
    bool offscreen_ = false;
    bool packInvert_ = false;  // read-backs come top row first (GL_MESA_pack_invert), no flip needed
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    std::string setupWarning_;
};

}  // namespace kosmara::viewer
