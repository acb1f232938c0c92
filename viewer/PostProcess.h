// Bloom and multisampling around the 3D passes. The scene is drawn multisampled where that is asked for
// and the context allows it, and resolved; with bloom, the parts of it that glow are blurred down a short
// chain of half-size levels and screen-blended back over the frame, so engines, shots and lights glow.
// The GUI is drawn afterwards, straight into the target, and stays sharp.
#pragma once
#include <string>

#include "viewer/FrameStats.h"

namespace kosmara::viewer {

class ProgramLibrary;

class PostProcess {
public:
    static constexpr int kLevels = 3;  // a quarter, an eighth and a sixteenth of the frame's size
    static constexpr int kAutoSamples = -1;

    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // Needs a current GL context. Without the "post_*" programs bloom stays off.
    void Init(const ProgramLibrary& programs);
    // Bloom on or off, and the samples asked for (0 or 1: none; kAutoSamples: 4 on a GPU, none on a
    // software rasteriser, where each sample costs a whole frame's shading); the context caps them.
    void SetOptions(bool bloom, int samples);
    bool bloom() const { return bloom_ && ready_; }
    // The samples frames are drawn with (0 without multisampling), valid after Begin.
    int samples() const { return samples_; }

    // Binds the framebuffer the scene is drawn into, (re)building what it needs for the size: the
    // target itself when it can be read as `targetTexture` (0: it cannot, as a window's) and nothing is
    // multisampled. False when neither bloom nor multisampling is on: draw straight into the target.
    bool Begin(int width, int height, unsigned target, unsigned targetTexture);
    // Resolves the scene into the target and adds its glow.
    void End(FrameStats& stats);

private:
    struct Level {
        unsigned framebuffer = 0, texture = 0;
        int width = 0, height = 0;
    };
    // A pass's program and the uniforms of its own that it sets.
    struct Program {
        unsigned handle = 0;
        int texture = -1, texel = -1, threshold = -1, strength = -1;
    };
    static Program Find(const ProgramLibrary& programs, const char* name);
    bool Build(int width, int height, bool ownFrame);
    void Free();
    void Pass(const Program& program, unsigned source, int sourceWidth, int sourceHeight, unsigned target,
              int width, int height, FrameStats& stats);

    Program bright_, down_, up_, composite_;
    bool ready_ = false;  // the programs are there
    bool software_ = false;
    bool bloom_ = true;
    int wantSamples_ = kAutoSamples;
    int maxSamples_ = 0;
    bool built_ = false;
    int width_ = 0, height_ = 0;
    int samples_ = 0;
    unsigned target_ = 0, targetTexture_ = 0;
    // The multisampled frame (colour and depth), when samples_ > 1.
    unsigned msFramebuffer_ = 0, msColour_ = 0, msDepth_ = 0;
    // A frame of our own that bloom can read, when the target cannot be read: a texture, with a depth
    // buffer of its own when drawn into directly.
    unsigned framebuffer_ = 0, texture_ = 0, depth_ = 0;
    Level levels_[kLevels];
    unsigned vao_ = 0;
};

}  // namespace kosmara::viewer
