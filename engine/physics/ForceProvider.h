// Something that adds forces to rigid bodies once per physics step, such as a wheel's suspension and
// grip. Register it with Physics::AddForceProvider (typically in OnEnable) and remove it before it goes
// away (OnDisable / OnDestroy).
//
// ApplyStepForces runs in frame step 3, once per fixed step, after OnPhysicsStep of every behaviour and
// before the simulation integrates the forces, in the order providers were added. It may run ray casts
// and call AddForce.../AddTorque... on bodies; it must not create or destroy objects. An exception it
// throws is logged and the step goes on with the next provider.
#pragma once
#include <string>

namespace engine {

class ForceProvider {
public:
    virtual void ApplyStepForces(float fixedDelta) = 0;
    // Names the provider in error lines ("WheelCollider on 'FrontLeft'").
    virtual std::string ForceProviderName() const = 0;

protected:
    ~ForceProvider() = default;
};

}  // namespace engine
