// The rendering side of a world: cameras before the GUI (placeholder until the render service lands).
#pragma once

namespace engine {

class World;

class Rendering {
public:
    explicit Rendering(World& world) : world_(world) {}
    // Frame step 7: OnPreCull on the behaviours of each enabled camera's object.
    void PreCull() {}

private:
    World& world_;
};

}  // namespace engine
