// Frames and levels are RGBA8 in display values, as the target is: the glow is a look, not a light
// simulation, and 8 bits keep the chain cheap on the software rasteriser.
#include "viewer/PostProcess.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "viewer/ProgramLibrary.h"

namespace kosmara::viewer {

namespace {

// Within the glow mask (emission, stars, added light), display values above this glow, fully at 1.
constexpr float kThreshold = 0.35f;
constexpr float kStrength = 1.4f;

unsigned MakeTexture(int width, int height) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

unsigned MakeRenderbuffer(int samples, GLenum format, int width, int height) {
    unsigned r = 0;
    glGenRenderbuffers(1, &r);
    glBindRenderbuffer(GL_RENDERBUFFER, r);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return r;
}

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
    p.bloom = glGetUniformLocation(p.handle, "uBloom");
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
    glGenVertexArrays(1, &vao_);
}

void PostProcess::SetOptions(bool bloom, int samples) {
    if (bloom == bloom_ && samples == wantSamples_) return;
    bloom_ = bloom;
    wantSamples_ = samples;
    Free();
}

bool PostProcess::Begin(int width, int height) {
    if (!bloom() && wantSamples_ <= 1) return false;
    if (!built_ || width != width_ || height != height_) {
        Free();
        if (!Build(width, height)) {
            // No frame of our own: draw as without effects from now on.
            Free();
            bloom_ = false;
            wantSamples_ = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msFramebuffer_ : framebuffer_);
    return true;
}

bool PostProcess::Build(int width, int height) {
    built_ = true;
    width_ = width;
    height_ = height;
    samples_ = std::min(wantSamples_, maxSamples_);
    if (samples_ <= 1) samples_ = 0;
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
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    texture_ = MakeTexture(width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (!samples_) {
        depth_ = MakeRenderbuffer(0, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (!Complete()) return false;
    if (!bloom()) return true;
    int w = width, h = height;
    for (Level& level : levels_) {
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        level.width = w;
        level.height = h;
        glGenFramebuffers(1, &level.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, level.framebuffer);
        level.texture = MakeTexture(w, h);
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

void PostProcess::End(unsigned target, FrameStats& stats) {
    if (samples_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (!bloom()) {
        // The resolved frame, as it is, into the target.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(vao_);
    // Down: the bright pass into half size, then a box blur into each smaller level.
    Pass(bright_, texture_, width_, height_, levels_[0].framebuffer, levels_[0].width, levels_[0].height,
         stats);
    for (int i = 1; i < kLevels; ++i)
        Pass(down_, levels_[i - 1].texture, levels_[i - 1].width, levels_[i - 1].height,
             levels_[i].framebuffer, levels_[i].width, levels_[i].height, stats);
    // Up: each level, tent-filtered, added onto the next bigger one, so the half-size level ends up
    // holding every level's blur, wide and narrow.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int i = kLevels - 1; i > 0; --i)
        Pass(up_, levels_[i].texture, levels_[i].width, levels_[i].height, levels_[i - 1].framebuffer,
             levels_[i - 1].width, levels_[i - 1].height, stats);
    glDisable(GL_BLEND);
    glUseProgram(composite_.handle);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, levels_[0].texture);
    glUniform1i(composite_.bloom, 1);
    Pass(composite_, texture_, width_, height_, target, width_, height_, stats);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace kosmara::viewer
