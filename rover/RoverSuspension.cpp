// Per-frame suspension tuning from each wheel's sprung mass.
#include "rover/RoverSuspension.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

// Appends to found_ without clearing it, depth first. An inactive object ends the descent, so
// wheels below it are left untuned. The IsA test is what makes the static_cast valid, derived
// collider types included.
void RoverSuspension::Collect(engine::SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (c->type().IsA(engine::WheelCollider::StaticType()))
            found_.push_back(static_cast<engine::WheelCollider*>(c.get()));
    for (engine::Transform* child : o.transform().children())
        Collect(child->object());
}

void RoverSuspension::OnUpdate() {
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    if (!body) throw engine::NullReferenceError("RoverSuspension needs a RigidBody on its object");
    const float centerY = body->centerOfMass().y;
    // Only the strength of gravity counts, not its direction. As the spring constant grows with
    // the load, the mass cancels out of the travel: 9.81 / (0.5 * 10 * 10) gives about 0.196 for a
    // target of 0.5.
    const float gravity = world().physics().gravity.Magnitude();
    // Gathered anew every frame, so the raw pointers are not reused later and wheels added or
    // switched off are noticed.
    found_.clear();
    Collect(object());
    for (engine::WheelCollider* w : found_) {
        const float m = w->sprungMass();
        // Read before the spring is replaced as a whole below, otherwise the target would be lost.
        const float t = w->suspensionSpring.targetPosition;
        // Equals m * naturalFrequency squared. A load of 50 at frequency 10 gives k = 5000, and
        // with a damping ratio of 0.8 the damper is 2 * 0.8 * sqrt(250000) = 800.
        const float k = (std::sqrt(m) * naturalFrequency) * (std::sqrt(m) * naturalFrequency);
        const float c = 2 * dampingRatio * std::sqrt(k * m);
        w->suspensionSpring = engine::JointSpring{k, c, t};
        const float y = transform().InverseTransformPoint(w->transform().position()).y;
        // With radius 0.4, the centre of mass at 0, the wheel at -0.5 and a shift of 0.03, the
        // distance is 0.87.
        w->forceAppPointDistance = w->radius + (centerY - y) - forceShift;
        // A wheel without load has no spring to size a travel from (it would be 0 / 0).
        if (t > 0 && setSuspensionDistance && t * k > 0) w->suspensionDistance = m * gravity / (t * k);
    }
}

void RoverSuspension::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("naturalFrequency", naturalFrequency, "Natural frequency of each wheel's spring, radians per second");
    f("dampingRatio", dampingRatio, "Damper as a fraction of critical damping");
    f("forceShift", forceShift, "Tyre force point below the centre of mass, m");
    f("setSuspensionDistance", setSuspensionDistance,
      "Sizes each wheel's travel so its load rests at the spring's target");
}
