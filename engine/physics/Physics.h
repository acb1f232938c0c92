// Rigid-body physics of a world (placeholder until the physics service lands).
#pragma once

namespace engine {

class World;

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}
    // Frame step 3, once per fixed step, after OnPhysicsStep of all behaviours.
    void Simulate(float fixedDelta) { (void)fixedDelta; }
    // Frame step 3: contact and trigger begin/end calls gathered by the last Simulate.
    void DispatchEvents() {}
    // Frame step 4: OnPointerOver on the object whose collider is under the pointer.
    void DispatchPointerOver() {}

private:
    World& world_;
};

}  // namespace engine
