// Frame and physics time of a world. One time scale for the whole world, shared by every scene.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of this frame (the fixed step while physics steps run).
    float delta() const { return inPhysicsStep_ ? fixedDelta_ : delta_; }
    float fixedDelta() const { return fixedDelta_; }
    void SetFixedDelta(float s) { fixedDelta_ = s > 1e-5f ? s : 1e-5f; }
    float maxDelta() const { return maxDelta_; }
    void SetMaxDelta(float s) { maxDelta_ = s; }
    float unscaledDelta() const { return unscaledDelta_; }
    // Scaled seconds since the world started (the physics clock during physics steps).
    float now() const { return static_cast<float>(inPhysicsStep_ ? fixedNow_ : now_); }
    double nowPrecise() const { return inPhysicsStep_ ? fixedNow_ : now_; }
    double unscaledNow() const { return unscaledNow_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    float timeScale = 1.0f;

private:
    friend class World;
    float delta_ = 0;
    float fixedDelta_ = 0.02f;
    float maxDelta_ = 1.0f / 3.0f;
    float unscaledDelta_ = 0;
    double now_ = 0;
    double fixedNow_ = 0;
    double unscaledNow_ = 0;
    double accumulator_ = 0;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
