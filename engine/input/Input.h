// Keyboard, pointer and named axes of a world (placeholder until the input service lands).
#pragma once

namespace engine {

class World;

class Input {
public:
    explicit Input(World& world) : world_(world) {}
    // Frame step 1: turn this frame's events into went-down / went-up / held states.
    void BeginFrame(float unscaledDelta) { (void)unscaledDelta; }

private:
    World& world_;
};

}  // namespace engine
