// Bloom and multisampling around the 3D passes. The scene is drawn into a frame of its own (4x
// multisampled where the context allows), resolved into a texture, and, with bloom, its bright parts are
// blurred down a short chain of half-size levels and added back as it is written into the target, so
// engines, shots and lights glow. The GUI is drawn afterwards, straight into the target, and stays sharp.
#pragma once
#include <string>

#include "viewer/FrameStats.h"

namespace kosmara::viewer {

class ProgramLibrary;

class PostProcess {
public:
    static constexpr int kLevels = 4;  // half, quarter, eighth and sixteenth size

    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // Needs a current GL context. Without the "post_*" programs bloom stays off.
    void Init(const ProgramLibrary& programs);
    // Bloom on or off, and the samples asked for (0 or 1: none); the context's limit caps them.
    void SetOptions(bool bloom, int samples);
    bool bloom() const { return bloom_ && ready_; }
    // The samples frames are drawn with (0 without multisampling), valid after Begin.
    int samples() const { return samples_; }

    // Binds the frame the scene is drawn into, (re)building it for the size; false when neither bloom
    // nor multisampling is on, and the scene is drawn straight into the target.
    bool Begin(int width, int height);
    // Resolves the scene and writes it, with its glow, into framebuffer `target`.
    void End(unsigned target, FrameStats& stats);

private:
    struct Level {
        unsigned framebuffer = 0, texture = 0;
        int width = 0, height = 0;
    };
    bool Build(int width, int height);
    void Free();
    // A pass's program and the uniforms of its own that it sets.
    struct Program {
        unsigned handle = 0;
        int texture = -1, bloom = -1, texel = -1, threshold = -1, strength = -1;
    };
    static Program Find(const ProgramLibrary& programs, const char* name);
    void Pass(const Program& program, unsigned source, int sourceWidth, int sourceHeight, unsigned target,
              int width, int height, FrameStats& stats);

    Program bright_, down_, up_, composite_;
    bool ready_ = false;  // the programs are there
    bool bloom_ = true;
    int wantSamples_ = 4;
    int maxSamples_ = 0;
    bool built_ = false;
    int width_ = 0, height_ = 0;
    int samples_ = 0;
    // The multisampled frame (colour and depth), when samples_ > 1.
    unsigned msFramebuffer_ = 0, msColour_ = 0, msDepth_ = 0;
    // The resolved frame: a texture, with a depth buffer of its own when drawn into directly.
    unsigned framebuffer_ = 0, texture_ = 0, depth_ = 0;
    Level levels_[kLevels];
    unsigned vao_ = 0;
};

}  // namespace kosmara::viewer
