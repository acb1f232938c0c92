// Frame and physics time of a world. One time scale for the whole world, shared by every scene.
#pragma once
#include <chrono>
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
    // Real (wall-clock) seconds since the world was made, from a monotonic clock: for measuring how
    // long frames take, never for game logic (a run must not depend on the machine's speed).
    double realtimeSinceStartup() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    }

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
    std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
};

}  // namespace engine
