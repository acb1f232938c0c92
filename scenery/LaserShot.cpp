// Laser shot: the per-frame move, the ray over the stretch covered, and what a hit does.
#include "scenery/LaserShot.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace Vantrel::Kosmara {

using engine::Quaternion;
using engine::Vector3;

namespace {
// An explosion comes with a hit when a draw in [0, 20) is below this: 2 chances in 20.
constexpr int kExplosionDraws = 20;
constexpr int kExplosionChances = 2;
}  // namespace

void LaserShot::OnStart() {
    engine::Transform& t = transform();
    _newPos = _oldPos = t.position();
    _velocity = t.forward() * velocity;
    world().Destroy(&object(), life);
}

void LaserShot::OnUpdate() {
    engine::World& w = world();
    engine::Transform& t = transform();
    // The direction is read each frame, so a shot turned by something else follows its new nose.
    _newPos += t.forward() * _velocity.Magnitude() * w.time().delta();
    const Vector3 d = _newPos - _oldPos;
    const float length = d.Magnitude();
    engine::RaycastHit hit;
    if (length > 0 && w.physics().Raycast(_oldPos, d / length, length, hit)) {
        engine::Transform* hitTransform = hit.transform.get();
        engine::Collider* collider = hit.collider.get();
        if (hitTransform && collider && hitTransform != _firedBy.get() && !collider->isTrigger) {
            const Quaternion r = Quaternion::FromToRotation(Vector3::up(), hit.normal);
            if (engine::Transform* impact = impactEffect.get())
                w.Instantiate(&impact->object(), hit.point, r);
            if (w.random().Range(0, kExplosionDraws) < kExplosionChances) {
                if (engine::Transform* boom = explosionEffect.get())
                    w.Instantiate(&boom->object(), hitTransform->position(), r);
                w.Destroy(&hitTransform->object());
            }
            // Removed at the end of the frame; the move below still happens.
            w.Destroy(&object());
        }
    }
    // Where the shot stood before this move: the next ray starts two moves back, so tests overlap.
    _oldPos = t.position();
    t.SetPosition(_newPos);
}

void LaserShot::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("life", life, "Seconds until the shot removes itself if it hits nothing");
    f("velocity", velocity, "Flight speed, m/s");
    f("impactEffect", impactEffect, "Template made at every accepted hit point");
    f("explosionEffect", explosionEffect, "Template made where a hit object is blown up");
    f("firedBy", _firedBy, "The shooter, set by the firing component; the shot passes through its transform");
}

}  // namespace Vantrel::Kosmara
