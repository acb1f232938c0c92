// Tunes every wheel of the rover each frame so that its suspension fits the mass it carries: a spring
// of natural frequency naturalFrequency (radians per second) on the wheel's sprung mass m, damped at
// dampingRatio of critical, pushing forceShift below the body's centre of mass.
//
// Per wheel of its object and descendants, keeping the spring's target position t: spring k = m *
// naturalFrequency^2, damper c = 2 * dampingRatio * sqrt(k * m); force point distance = radius +
// (centre of mass y - the wheel's y, both in this object's frame) - forceShift; and, with
// setSuspensionDistance and t > 0, a travel of m * |gravity| / (t * k), so that a spring without
// preload would carry m at t of its travel too. A wheel that carries nothing (no body) keeps its
// travel. Needs a rigid body on its own object.
#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/WheelCollider.h"

class RoverSuspension : public engine::Behaviour {
    KOSMARA_COMPONENT(RoverSuspension, engine::Behaviour)

    float naturalFrequency = 10;  // radians per second
    float dampingRatio = 0.8f;    // fraction of critical damping
    float forceShift = 0.03f;     // world units below the centre of mass
    bool setSuspensionDistance = true;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;

private:
    void Collect(engine::SceneObject& o);
    std::vector<engine::WheelCollider*> found_;  // this frame's wheels (scratch)
};
