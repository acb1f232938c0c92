// Off-screen frames are a framebuffer with an RGBA8 colour texture and a 24-bit depth attachment.
#include "viewer/Viewer.h"

#include "engine/gui/DrawCommand.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "viewer/GlContext.h"
#include "viewer/GlTargets.h"
#include "viewer/GuiPainter.h"
#include "viewer/PostProcess.h"
#include "viewer/SceneRenderer.h"

namespace kosmara::viewer {

namespace {

// Whether the context can read rows back top row first (Mesa's extension), so a frame read back
// needs no flip.
bool HasPackInvert() {
#ifdef GL_PACK_INVERT_MESA
    // Core profiles list extensions one by one, by index, so the name is searched for. Where the
    // GL header lacks the token, the answer is false and ReadPixels flips the rows itself.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, "GL_MESA_pack_invert") == 0) return true;
    }
#endif
    return false;
}

}  // namespace

// Defined here, not in the header, because the unique_ptr members need their types complete, and
// the header only declares them.
Viewer::Viewer() = default;

// GL objects go while their context is current. An own context is made current first and outlives
// them, being the first member declared and so the last destroyed; a borrowed one must still be
// current on this thread. After a failed Init some members are null and the frame handles 0, which
// leaves those steps nothing to do.
Viewer::~Viewer() {
    if (context_) context_->MakeCurrent();
    FreeFrame();
    post_.reset();
    gui_.reset();
    scene_.reset();
}

std::unique_ptr<Viewer> Viewer::CreateHeadless(const std::string& contentRoot, int width, int height,
                                               std::string& error) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Viewer> v(new Viewer());
    v->context_ = GlContext::CreateHeadless(error);
    if (!v->context_) return nullptr;
    v->offscreen_ = true;
    v->width_ = std::max(width, 1);
    v->height_ = std::max(height, 1);
    if (!v->Init(contentRoot, error)) return nullptr;
    v->BuildFrame();
    return v;
}

// No frame is built and the size stays 0x0, so Resize must give the window's size before the first
// Draw.
std::unique_ptr<Viewer> Viewer::CreateForCurrentContext(const std::string& contentRoot, std::string& error) {
    std::unique_ptr<Viewer> v(new Viewer());
    if (!v->Init(contentRoot, error)) return nullptr;
    return v;
}

// The scene comes first because the post-processing takes its program library. Only the scene's
// failure stops the set-up; a missing font becomes a warning.
bool Viewer::Init(const std::string& contentRoot, std::string& error) {
    packInvert_ = HasPackInvert();
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->Init(contentRoot, error)) return false;
    post_ = std::make_unique<PostProcess>();
    post_->Init(scene_->programs());
    gui_ = std::make_unique<GuiPainter>();
    std::string fontError;
    if (!gui_->Init(FontAtlas::DefaultPath(), fontError))
        setupWarning_ = "viewer: " + fontError + "; text is left out";
    return true;
}

// Overwrites the three handles, so a rebuild must call FreeFrame first or the old objects leak.
// The new framebuffer stays bound.
void Viewer::BuildFrame() {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A texture, so bloom can read the frame where it was drawn.
    colour_ = MakeTargetTexture(width_, height_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    depth_ = MakeRenderbuffer(0, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void Viewer::FreeFrame() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed handles make a second call, as from the destructor, delete nothing.
    framebuffer_ = colour_ = depth_ = 0;
}

void Viewer::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so a 0x0 size counts as 1x1 and repeating it rebuilds nothing.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (offscreen_) {
        FreeFrame();
        BuildFrame();
    }
}

FrameStats Viewer::Draw(engine::World& world) {
    FrameStats stats;
    if (context_) context_->MakeCurrent();
    // Framebuffer 0 is the window's own.
    const unsigned target = offscreen_ ? framebuffer_ : 0;
    // When Begin declines, the scene draws straight into the target, which must then be bound
    // here.
    const bool post = post_->Begin(width_, height_, target, offscreen_ ? colour_ : 0);
    if (!post) glBindFramebuffer(GL_FRAMEBUFFER, target);
    scene_->SetGlowMask(post && post_->bloom());
    scene_->Render(world, width_, height_, stats);
    // The post-processing ends before the GUI is painted, so the GUI lies over the finished
    // picture and does not glow.
    if (post) post_->End(stats);
    gui_->Paint(world, scene_->programs(), scene_->textures(), scene_->frame(), width_, height_, stats);
    glBindVertexArray(0);
    return stats;
}

void Viewer::DrawOverlay(const std::vector<engine::DrawCommand>& commands) {
    if (commands.empty()) return;
    if (context_) context_->MakeCurrent();
    // Bound again, since other GL code may have run since Draw. Nothing is cleared, so the
    // commands land on top of the frame.
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? framebuffer_ : 0);
    FrameStats stats;
    gui_->Paint(commands, scene_->programs(), scene_->textures(), scene_->frame(), width_, height_, stats);
    glBindVertexArray(0);
}

void Viewer::SetCulling(bool on) {
    scene_->SetCulling(on);
}

// The header repeats the constant because it only declares PostProcess. SetEffects passes
// `samples` on unchanged, so both values must agree.
static_assert(Viewer::kAutoSamples == PostProcess::kAutoSamples);

void Viewer::SetEffects(bool bloom, int samples) {
    if (context_) context_->MakeCurrent();
    post_->SetOptions(bloom, samples);
}

bool Viewer::bloom() const {
    return post_->bloom();
}

int Viewer::samples() const {
    return post_->samples();
}

void Viewer::ReadPixels(Image& out) const {
    if (context_) context_->MakeCurrent();
    // For a double-buffered window this reads the back buffer, whose content is undefined after a
    // swap, so read before presenting.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_ ? framebuffer_ : 0);
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
#ifdef GL_PACK_INVERT_MESA
    if (packInvert_) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
#endif
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
#ifdef GL_PACK_INVERT_MESA
    // Pack state belongs to the context, so it is put back lest a later read-back come out
    // flipped.
    if (packInvert_) glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
#endif
    // GL's rows run bottom-up; images run top-down.
    const size_t row = static_cast<size_t>(width_) * 4;
    if (!packInvert_) {
        std::vector<uint8_t> tmp(row);
        // Swaps rows from both ends inwards: with 5 rows, 0 with 4 and 1 with 3, while row 2
        // stays. Going past the middle would swap them back.
        for (int y = 0; y < height_ / 2; ++y) {
            uint8_t* a = out.pixels.data() + static_cast<size_t>(y) * row;
            uint8_t* b = out.pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    // The frame is opaque: a whole pixel at a time where the alpha byte is the top one (the compiler
    // turns this into wide ORs), else byte by byte.
    uint8_t* p = out.pixels.data();
    const size_t pixels = out.pixels.size() / 4;
    if constexpr (std::endian::native == std::endian::little) {
        for (size_t i = 0; i < pixels; ++i) {
            uint32_t v;
            std::memcpy(&v, p + i * 4, 4);
            // Alpha may hold the glow mask instead of opacity. 0x00336699 becomes 0xff336699, the
            // colours untouched.
            v |= 0xff000000u;
            std::memcpy(p + i * 4, &v, 4);
        }
    } else {
        for (size_t i = 0; i < pixels; ++i)
            p[i * 4 + 3] = 255;
    }
}

}  // namespace kosmara::viewer
