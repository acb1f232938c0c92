// GUI geometry: pixel quads from the top-left, eight floats a vertex (position, uv, colour).
#include "viewer/GuiPainter.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiSlider.h"
#include "viewer/ProgramLibrary.h"
#include "viewer/TextureCache.h"

namespace kosmara::viewer {

using engine::Color;
using engine::Rect;

GuiPainter::~GuiPainter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

// Needs a current GL context. The vertex array records which buffer was bound at each
// glVertexAttribPointer call, so the buffer is bound first. A vertex is 32 bytes: position at 0,
// uv at 8, colour at 16. The buffer gets its storage later, in `Paint`.
bool GuiPainter::Init(const std::string& fontPath, std::string& error) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return font_.Load(fontPath, error);
}

// Appends two triangles, 6 vertices of 8 floats, which is the 48 below. The quad joins whichever
// run `Use` opened last, so the texture must be chosen before this call.
void GuiPainter::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                      const Color& c) {
    const float v[6][8] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, {x1, y0, u1, v0, c.r, c.g, c.b, c.a},
                           {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y0, u0, v0, c.r, c.g, c.b, c.a},
                           {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y1, u0, v1, c.r, c.g, c.b, c.a}};
    vertices_.insert(vertices_.end(), &v[0][0], &v[0][0] + 48);
}

void GuiPainter::Fill(const Rect& r, const Color& c) {
    if (!font_.loaded()) return;
    // All corners share the white texel's coordinate, so the sampled coverage is constant and the
    // box can stay in the same run as text.
    const float u = font_.whiteU(), v = font_.whiteV();
    Quad(r.x, r.y, r.x + r.width, r.y + r.height, u, v, u, v, c);
}

// The four strips lie inside the rectangle, so a frame does not enlarge the control.
void GuiPainter::Frame(const Rect& r, const Color& c, float t) {
    Fill(Rect(r.x, r.y, r.width, t), c);
    Fill(Rect(r.x, r.y + r.height - t, r.width, t), c);
    Fill(Rect(r.x, r.y, t, r.height), c);
    Fill(Rect(r.x + r.width - t, r.y, t, r.height), c);
}

void GuiPainter::Text(const Rect& r, const std::string& text, const engine::GuiStyle& style,
                      float defaultSize, float scale) {
    if (!font_.loaded() || text.empty()) return;
    // A style size of 0 or less means the caller's default; the canvas scale applies to either.
    const float size = (style.fontSize > 0 ? static_cast<float>(style.fontSize) : defaultSize) * scale;
    // The alignment value counts row by row through a 3 by 3 grid: 5 gives column 2 and row 1, the
    // right edge at middle height.
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3, row = anchor / 3;  // left/centre/right, upper/middle/lower
    // One line per '\n'; no word wrapping.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    const float lineHeight = font_.LineHeight(size);
    const float block = lineHeight * static_cast<float>(lines);
    // A block taller than the rectangle is not clipped: centred text spills equally above and
    // below, and bottom-aligned text spills upwards.
    float top = row == 0 ? r.y : row == 1 ? r.y + (r.height - block) * 0.5f : r.y + r.height - block;
    size_t start = 0;
    // The `<=` lets a trailing newline yield an empty last line, in agreement with `lines`. For
    // "a\n" the passes start at 0 and 2, then `start` becomes 3 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const float width = font_.Measure(line, size);
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - width) * 0.5f : r.x + r.width - width;
        // At size 20 a line is 24 pixels high and its baseline sits 19 below the line's top.
        const float baseline = top + size * 0.95f;
        for (char ch : line) {
            GlyphQuad q;
            // `Glyph` moves `x` along by reference, so the characters must be taken in order.
            if (font_.Glyph(ch, size, x, baseline, q))
                Quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, style.textColor);
        }
        top += lineHeight;
        start = end + 1;
    }
}

// Begins a run of vertices that share one texture; texture 0 stands for the font atlas. Asking for
// the current state again changes nothing, so neighbouring quads stay in one draw.
void GuiPainter::Use(unsigned texture, bool srgb) {
    if (!runs_.empty() && runs_.back().texture == texture && runs_.back().srgb == srgb) return;
    const size_t first = vertices_.size() / 8;
    // The last run has no vertices yet, so it is overwritten. With two images in a row, the switch
    // back to the font after the first is replaced by the second image's run.
    if (!runs_.empty() && runs_.back().first == first)
        runs_.back() = Run{texture, srgb, first};
    else
        runs_.push_back(Run{texture, srgb, first});
}

// Appends the geometry of one command. Later commands paint over earlier ones, so list order is
// the stacking order. Every case starts and ends with the font run current, which `Fill` and
// `Text` rely on because they do not call `Use` themselves.
void GuiPainter::Command(const engine::DrawCommand& c, TextureCache& textures, uint64_t frame) {
    using engine::DrawKind;
    const Rect& r = c.rect;
    const float k = c.scale;  // UI controls on a scaled canvas: text and lines scale with it
    switch (c.kind) {
        case DrawKind::Label:
        case DrawKind::UiText:
            Text(r, c.text, c.style, 16, k);
            break;
        case DrawKind::Box:
            Fill(r, Color(0.05f, 0.06f, 0.09f, 0.6f));
            Frame(r, Color(0.6f, 0.65f, 0.75f, 0.5f), 1 * k);
            Text(r, c.text, c.style, 16, k);
            break;
        case DrawKind::Button:
        case DrawKind::UiButton:
            // `on`: under the pointer, lighter; `held`: pressed there, lighter still with a bright rim.
            Fill(r, c.held ? Color(0.36f, 0.50f, 0.70f, 0.95f)
                    : c.on ? Color(0.26f, 0.34f, 0.48f, 0.92f)
                           : Color(0.16f, 0.19f, 0.26f, 0.85f));
            Frame(r, c.held ? Color(0.55f, 0.9f, 1.0f, 1.0f) : Color(0.7f, 0.75f, 0.85f, 0.8f), 2 * k);
            Text(r, c.text, c.style, 18, k);
            break;
        case DrawKind::Toggle:
        case DrawKind::UiToggle: {
            // The check box is at most 20 scaled pixels and shrinks with a low control. At full
            // size the mark is inset by 5 on each side, leaving 10 by 10.
            const float box = std::min(r.height, 20.0f * k);
            const Rect check(r.x, r.y + (r.height - box) * 0.5f, box, box);
            Fill(check, Color(0.1f, 0.12f, 0.16f, 0.85f));
            Frame(check, Color(0.8f, 0.85f, 0.9f, 0.9f), 2 * k);
            if (c.on)
                Fill(Rect(check.x + 5 * k, check.y + 5 * k, box - 10 * k, box - 10 * k),
                     Color(0.4f, 0.85f, 1.0f, 1.0f));
            Text(Rect(r.x + box + 6 * k, r.y, r.width - box - 6 * k, r.height), c.text, c.style, 16, k);
            break;
        }
        case DrawKind::UiSlider: {
            float lo = 0, hi = 1;
            // The command carries only the value, so the range comes from the live slider. If the
            // source does not resolve to a slider, the range stays 0 to 1.
            if (auto* s = dynamic_cast<engine::UiSlider*>(engine::ObjectTable::Resolve(c.source))) {
                lo = s->minValue;
                hi = s->maxValue;
            }
            // An empty or reversed range gives 0 instead of dividing by zero. With a range of 10
            // to 20, a value of 15 gives 0.5, and on a 200 pixel track the knob is centred at 100.
            const float t = hi > lo ? std::clamp((c.value - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
            Fill(Rect(r.x, r.y + r.height * 0.4f, r.width, r.height * 0.2f), Color(0.3f, 0.33f, 0.4f, 0.9f));
            Fill(Rect(r.x, r.y + r.height * 0.4f, r.width * t, r.height * 0.2f),
                 Color(0.4f, 0.8f, 1.0f, 0.9f));
            // The knob is centred on the value, so half of it extends past the track at either
            // end.
            const float knob = std::max(8.0f * k, r.height * 0.6f);
            Fill(Rect(r.x + r.width * t - knob * 0.5f, r.y + (r.height - knob) * 0.5f, knob, knob),
                 Color(0.9f, 0.92f, 0.95f, 1.0f));
            break;
        }
        case DrawKind::Texture: {
            const engine::Texture2D* t = c.texture.get();
            const GpuTexture* gpu = textures.Get(t, frame);
            if (!gpu) {
                // A texture without pixels: show where it is.
                Fill(r, Color(0.85f, 0.9f, 1.0f, 0.18f));
                Frame(r, Color(0.85f, 0.9f, 1.0f, 0.6f), 1);
                break;
            }
            // Fit or crop by the image's aspect; crop by narrowing the texture coordinates.
            Rect d = r;
            // v is 1 at the top edge and 0 at the bottom, so the texture's first row lands at the
            // bottom of the quad.
            float u0 = 0, v0 = 1, u1 = 1, v1 = 0;
            const float aspect = static_cast<float>(t->width) / static_cast<float>(t->height);
            // A box without height takes the image's own aspect, which avoids the division by
            // zero.
            const float boxAspect = r.height > 0 ? r.width / r.height : aspect;
            // Fitting shrinks the quad and centres it: a 200 by 100 image in a 100 by 100 box
            // becomes 100 by 50, placed 25 pixels down.
            if (c.scaleMode == engine::ScaleMode::ScaleToFit) {
                if (boxAspect > aspect)
                    d = Rect(r.x + (r.width - r.height * aspect) * 0.5f, r.y, r.height * aspect, r.height);
                else
                    d = Rect(r.x, r.y + (r.height - r.width / aspect) * 0.5f, r.width, r.width / aspect);
            } else if (c.scaleMode == engine::ScaleMode::ScaleAndCrop) {
                // Cropping keeps the quad and trims the longer dimension. A square image in a box
                // twice as wide as high keeps half its height, v from 0.75 to 0.25; the other
                // branch trims u the same way.
                if (boxAspect > aspect) {
                    const float keep = aspect / boxAspect;
                    v0 = 0.5f + keep * 0.5f, v1 = 0.5f - keep * 0.5f;
                } else {
                    const float keep = boxAspect / aspect;
                    u0 = 0.5f - keep * 0.5f, u1 = 0.5f + keep * 0.5f;
                }
            }
            Use(gpu->handle, gpu->srgb);
            Quad(d.x, d.y, d.x + d.width, d.y + d.height, u0, v0, u1, v1, Color(1, 1, 1, 1));
            // Returns to the font atlas, or the next command's boxes and text would sample this
            // image.
            Use(0, false);
            break;
        }
    }
}

void GuiPainter::Paint(engine::World& world, const ProgramLibrary& programs, TextureCache& textures,
                       uint64_t frame, int width, int height, FrameStats& stats) {
    Paint(world.gui().drawList(), programs, textures, frame, width, height, stats);
}

void GuiPainter::Paint(const std::vector<engine::DrawCommand>& commands, const ProgramLibrary& programs,
                       TextureCache& textures, uint64_t frame, int width, int height, FrameStats& stats) {
    const ProgramInfo* p = programs.Named("gui");
    // Without the program or the font nothing is drawn, and neither GL state nor `stats` is
    // touched.
    if (!p || !font_.loaded()) return;
    vertices_.clear();
    runs_.clear();
    // Opens a run at vertex 0, so every quad that follows belongs to one.
    Use(0, false);
    for (const engine::DrawCommand& c : commands)
        Command(c, textures, frame);
    if (vertices_.empty()) return;
    glViewport(0, 0, width, height);
    glUseProgram(p->program.handle());
    // Quads are layered by draw order alone, so depth plays no part. These settings remain in
    // force after the call, and later passes must set what they need.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that it accumulates as coverage: 0.5 over an opaque pixel
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform2f(p->program.location(Uniform::ScreenSize), static_cast<float>(width),
                static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glUniform1i(p->program.location(Uniform::Texture0), 0);
    const size_t bytes = vertices_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Storage is reallocated only when the frame outgrows it, and at least doubles: 1200 bytes
    // against a capacity of 1000 allocates 2000.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glBindVertexArray(vao_);
    const size_t total = vertices_.size() / 8;
    for (size_t i = 0; i < runs_.size(); ++i) {
        // A run ends where the next begins, and the last ends at the vertex total. Empty runs
        // occur, for example after an image that is the final command, and are skipped without a
        // draw call.
        const size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : total;
        if (end <= runs_[i].first) continue;
        const bool image = runs_[i].texture != 0;
        glBindTexture(GL_TEXTURE_2D, image ? runs_[i].texture : font_.texture());
        // Set per run because one program draws both kinds: font coverage tinted by the vertex
        // colour, and images.
        glUniform1f(p->program.location(Uniform::Image), image ? 1.0f : 0.0f);
        glUniform1f(p->program.location(Uniform::Texture0Srgb), runs_[i].srgb ? 1.0f : 0.0f);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].first),
                     static_cast<GLsizei>(end - runs_[i].first));
        ++stats.drawCalls;
    }
}

}  // namespace kosmara::viewer
