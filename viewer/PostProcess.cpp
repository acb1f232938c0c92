// Frames and levels are RGBA8 in display values, as the target is: the glow is a look, not a light
// simulation, and 8 bits keep the chain cheap on the software rasteriser. There every full-size pass
// costs about as much as shading the scene, so the chain has one, the final blend.
#include "viewer/PostProcess.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "viewer/GlTargets.h"
#include "viewer/ProgramLibrary.h"

namespace kosmara::viewer {

namespace {

// Within the glow mask (emission, stars, added light), display values above this glow, fully at 1.
constexpr float kThreshold = 0.35f;
constexpr float kStrength = 1.4f;

bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

PostProcess::~PostProcess() {
    Free();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

PostProcess::Program PostProcess::Find(const ProgramLibrary& programs, const char* name) {
    Program p;
    const ProgramInfo* info = programs.Named(name);
    if (!info) return p;
    p.handle = info->program.handle();
    p.texture = glGetUniformLocation(p.handle, "uTexture0");
    p.texel = glGetUniformLocation(p.handle, "uTexel");
    p.threshold = glGetUniformLocation(p.handle, "uThreshold");
    p.strength = glGetUniformLocation(p.handle, "uStrength");
    return p;
}

void PostProcess::Init(const ProgramLibrary& programs) {
    bright_ = Find(programs, "post_bright");
    down_ = Find(programs, "post_down");
    up_ = Find(programs, "post_up");
    composite_ = Find(programs, "post_composite");
    ready_ = bright_.handle && down_.handle && up_.handle && composite_.handle;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "software", "Software"})
        software_ = software_ || (renderer && std::strstr(renderer, name));
    glGenVertexArrays(1, &vao_);
}

void PostProcess::SetOptions(bool bloom, int samples) {
    if (bloom == bloom_ && samples == wantSamples_) return;
    bloom_ = bloom;
    wantSamples_ = samples;
    Free();
}

bool PostProcess::Begin(int width, int height, unsigned target, unsigned targetTexture) {
    int want = wantSamples_ == kAutoSamples ? (software_ ? 0 : 4) : wantSamples_;
    want = std::min(want, maxSamples_);
    if (!bloom() && want <= 1) return false;
    if (!built_ || width != width_ || height != height_ || target != target_ ||
        targetTexture != targetTexture_) {
        Free();
        target_ = target;
        targetTexture_ = targetTexture;
        samples_ = want > 1 ? want : 0;
        if (!Build(width, height, targetTexture == 0)) {
            // Nothing of our own to draw into: draw as without effects from now on.
            Free();
            bloom_ = false;
            wantSamples_ = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ ? msFramebuffer_ : framebuffer_ ? framebuffer_ : target_);
    return true;
}

bool PostProcess::Build(int width, int height, bool ownFrame) {
    built_ = true;
    width_ = width;
    height_ = height;
    if (samples_) {
        glGenFramebuffers(1, &msFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        msColour_ = MakeRenderbuffer(samples_, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
        msDepth_ = MakeRenderbuffer(samples_, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        if (!Complete()) {
            // The context takes no multisampled frame of this kind: go on without.
            glDeleteFramebuffers(1, &msFramebuffer_);
            glDeleteRenderbuffers(1, &msColour_);
            glDeleteRenderbuffers(1, &msDepth_);
            msFramebuffer_ = msColour_ = msDepth_ = 0;
            samples_ = 0;
            if (!bloom()) return false;
        }
    }
    // Multisampled frames resolve into the target when it is ours (the same RGBA8), else into a frame
    // of our own, which a window's framebuffer of another format can then take a copy of.
    if (ownFrame) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        texture_ = MakeTargetTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (!samples_) {
            depth_ = MakeRenderbuffer(0, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        }
        if (!Complete()) return false;
    }
    if (!bloom()) return true;
    // The chain starts at quarter size: a half-size level would cost as much as the rest together.
    int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    for (Level& level : levels_) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        level.width = w;
        level.height = h;
        glGenFramebuffers(1, &level.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, level.framebuffer);
        level.texture = MakeTargetTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, level.texture, 0);
        if (!Complete()) return false;
    }
    return true;
}

void PostProcess::Free() {
    const unsigned framebuffers[] = {msFramebuffer_, framebuffer_};
    for (unsigned f : framebuffers)
        if (f) glDeleteFramebuffers(1, &f);
    const unsigned renderbuffers[] = {msColour_, msDepth_, depth_};
    for (unsigned r : renderbuffers)
        if (r) glDeleteRenderbuffers(1, &r);
    if (texture_) glDeleteTextures(1, &texture_);
    for (Level& level : levels_) {
        if (level.framebuffer) glDeleteFramebuffers(1, &level.framebuffer);
        if (level.texture) glDeleteTextures(1, &level.texture);
        level = Level{};
    }
    msFramebuffer_ = msColour_ = msDepth_ = framebuffer_ = texture_ = depth_ = 0;
    built_ = false;
    samples_ = 0;
}

void PostProcess::Pass(const Program& program, unsigned source, int sourceWidth, int sourceHeight,
                       unsigned target, int width, int height, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glUseProgram(program.handle);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glUniform1i(program.texture, 0);
    glUniform2f(program.texel, 1.0f / static_cast<float>(sourceWidth),
                1.0f / static_cast<float>(sourceHeight));
    glUniform1f(program.threshold, kThreshold);
    glUniform1f(program.strength, kStrength / kLevels);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void PostProcess::End(FrameStats& stats) {
    auto copy = [this](unsigned from, unsigned to) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    // The scene, with its glow mask in alpha, where bloom reads it.
    const unsigned frame = framebuffer_ ? framebuffer_ : target_;
    const unsigned frameTexture = framebuffer_ ? texture_ : targetTexture_;
    if (samples_) copy(msFramebuffer_, frame);
    if (frame != target_) copy(frame, target_);
    if (!bloom()) {
        glBindFramebuffer(GL_FRAMEBUFFER, target_);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    // Down: the bright pass into quarter size, then a box blur into each smaller level.
    Pass(bright_, frameTexture, width_, height_, levels_[0].framebuffer, levels_[0].width, levels_[0].height,
         stats);
    for (int i = 1; i < kLevels; ++i)
        Pass(down_, levels_[i - 1].texture, levels_[i - 1].width, levels_[i - 1].height,
             levels_[i].framebuffer, levels_[i].width, levels_[i].height, stats);
    // Up: each level, tent-filtered, added onto the next bigger one, so the quarter-size level ends up
    // holding every level's blur, wide and narrow.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int i = kLevels - 1; i > 0; --i)
        Pass(up_, levels_[i].texture, levels_[i].width, levels_[i].height, levels_[i - 1].framebuffer,
             levels_[i - 1].width, levels_[i - 1].height, stats);
    // The quarter-size glow over the frame as a screen blend (glow x (1 - frame) + frame): the glow lights
    // the dark round a light and leaves bright parts their hue instead of clipping them to flat white. Alpha
    // ends at 1.
    glBlendFuncSeparate(GL_ONE_MINUS_DST_COLOR, GL_ONE, GL_ONE, GL_ZERO);
    Pass(composite_, levels_[0].texture, levels_[0].width, levels_[0].height, target_, width_, height_,
         stats);
    glDisable(GL_BLEND);
}

}  // namespace kosmara::viewer
