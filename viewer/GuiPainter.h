// Draws the GUI's draw list over the 3D frame: boxes, buttons, toggles, sliders, textures and labels
// with their anchors, sizes and colours, all in one batch from the font atlas.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "viewer/FontAtlas.h"
#include "viewer/FrameStats.h"

namespace engine {
class World;
struct DrawCommand;
struct GuiStyle;
}  // namespace engine

namespace kosmara::viewer {

class ProgramLibrary;
class TextureCache;

class GuiPainter {
public:
    GuiPainter() = default;
    ~GuiPainter();
    GuiPainter(const GuiPainter&) = delete;
    GuiPainter& operator=(const GuiPainter&) = delete;

    // Needs a current GL context. Without a usable font, text is left out (`error` says why) but boxes draw.
    bool Init(const std::string& fontPath, std::string& error);
    // Images of texture commands come from `textures` (as of `frame`, for its clean-up).
    void Paint(engine::World& world, const ProgramLibrary& programs, TextureCache& textures, uint64_t frame,
               int width, int height, FrameStats& stats);
    // The same for a list of commands of the front end's own (the viewer's pause menu and overlays).
    void Paint(const std::vector<engine::DrawCommand>& commands, const ProgramLibrary& programs,
               TextureCache& textures, uint64_t frame, int width, int height, FrameStats& stats);

private:
    void Fill(const engine::Rect& r, const engine::Color& c);
    void Frame(const engine::Rect& r, const engine::Color& c, float thickness);
    // `scale`: of the canvas a UI control is drawn on (its text grows with it).
    void Text(const engine::Rect& r, const std::string& text, const engine::GuiStyle& style,
              float defaultSize, float scale = 1);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              const engine::Color& c);
    void Command(const engine::DrawCommand& c, TextureCache& textures, uint64_t frame);
    // Starts a run of quads drawn with `texture` (0: the font atlas).
    void Use(unsigned texture, bool srgb);

    // Quads run in order; each run names its texture, so images and text keep their drawing order.
    struct Run {
        unsigned texture = 0;
        bool srgb = false;
        size_t first = 0;  // vertex
    };

    FontAtlas font_;
    unsigned vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
};

}  // namespace kosmara::viewer
