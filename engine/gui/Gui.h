// The immediate-mode GUI of a world (placeholder until the GUI service lands).
#pragma once

namespace engine {

class World;

class Gui {
public:
    explicit Gui(World& world) : world_(world) {}
    // Frame step 7: the layout pass, one pass per input event, the repaint pass.
    void RunPasses();

private:
    World& world_;
};

}  // namespace engine
