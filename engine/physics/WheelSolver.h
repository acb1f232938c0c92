// The wheels of a world, stepped together (internal to engine/physics): each physics step, after the
// OnPhysicsStep hooks and before the simulation, it shares each body's mass out over its wheels, casts
// their suspension rays, and solves their tyres body by body; the result goes to the bodies as forces
// of that step. See WheelCollider for the laws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceProvider.h"

namespace engine {

class World;
class RigidBody;
class WheelCollider;

class WheelSolver : public WorldSystem, public ForceProvider {
public:
    explicit WheelSolver(World& world) : world_(world) {}
    ~WheelSolver() override;
    WheelSolver(const WheelSolver&) = delete;
    WheelSolver& operator=(const WheelSolver&) = delete;

    void Add(WheelCollider& w);
    void Remove(WheelCollider& w);
    bool empty() const { return wheels_.empty(); }

    // One physics step of `dt` seconds for every enabled wheel (the physics service calls it while any
    // wheel is enabled).
    void ApplyStepForces(float dt) override;
    std::string ForceProviderName() const override { return "WheelSolver"; }
    // Brings every wheel's sprung mass up to date with its body and the body's other wheels.
    void ShareMasses();

private:
    // What one wheel needs within a step.
    struct Work {
        WheelCollider* wheel;
        RigidBody* body;
        uint32_t bodyKey;  // groups the wheels of one body, in a stable order
        Vector3 point;     // where the wheel's forces act (world)
        Vector3 up, forward, sideways;
        Vector3 groundVelocity;
        RigidBody* ground;  // a body under the wheel, to push back
        Vector3 groundPoint;
        float load;                       // suspension force, newtons
        float gripForward, gripSideways;  // friction coefficients
        float invInertia;                 // of the wheel's spin
        // Responses of the body at `point`: its arm from the centre of mass, the turn an impulse along
        // up, sideways or forward gives, and the inverse of the mass an impulse along those sees.
        Vector3 arm, turnUp, turnSideways, turnForward;
        float massSideways, massForward;
        float forwardImpulse, sidewaysImpulse, brakeImpulse;  // gathered by the solve
    };

    void Group();
    void Suspend(Work& w, float dt);
    void SolveBody(size_t begin, size_t end, float dt);
    void Spin(Work& w, float dt);

    World& world_;
    std::vector<WheelCollider*> wheels_;  // enabled wheels, in the order they joined
    std::vector<Work> work_;              // scratch, grouped by body
    std::vector<Vector3> mounts_;         // scratch
    std::vector<float> shares_;           // scratch
};

}  // namespace engine
