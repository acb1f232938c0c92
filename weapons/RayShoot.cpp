// Ray shot: owner collision ignores, the damage ray, the explosion and the shrinking beam.
#include "weapons/RayShoot.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"

using engine::Vector3;

namespace {
// The beam always reaches this far ahead, whatever Range is.
constexpr float kBeamLength = 10000.0f;
}  // namespace

// Does the whole shot once: collision ignores, ray, damage, explosion and beam. OnUpdate
// afterwards only animates the beam until the removal scheduled at the end.
void RayShoot::OnStart() {
    engine::World& w = world();
    IgnoreOwnerCollisions();
    const DamagePackage package = Package();
    engine::Transform& t = transform();
    startPosition = t.position();
    const Vector3 forward = t.forward();

    engine::SceneObject* explosion = nullptr;
    engine::RaycastHit hit;
    if (RaycastPastOwner(startPosition, forward, static_cast<float>(Range), hit)) {
        AimPoint = hit.point;
        if (engine::SceneObject* e = Explosion.get())
            explosion = w.Instantiate(e, AimPoint, e->transform().rotation());
        // The message goes to the object that holds the collider struck, which may be a child part
        // of the target.
        if (engine::Collider* c = hit.collider.get()) c->object().SendMessage("ApplyDamage", package);
    } else {
        // A miss still ends in an explosion, at full reach: from the origin along (0, 0, 1) with
        // Range 10000, that is (0, 0, 10000).
        AimPoint = startPosition + forward * static_cast<float>(Range);
        if (engine::SceneObject* e = Explosion.get())
            explosion = w.Instantiate(e, AimPoint, e->transform().rotation());
    }
    if (explosion) {
        // Passes the shot's target tags on, so a blast with its own DamageBase uses the same ones
        // as the shot.
        if (DamageBase* blast = explosion->GetComponent<DamageBase>()) blast->TargetTags = TargetTags;
    }
    if (engine::LineRenderer* beam = Trail.get()) {
        // Points 0 and 1 are written below, so the line needs at least two.
        if (beam->positionCount() < 2) beam->SetPositionCount(2);
        beam->SetPosition(0, startPosition);
        // The far end ignores both the hit and Range, so the beam is drawn past whatever it
        // struck.
        beam->SetPosition(1, t.position() + forward * kBeamLength);
    }
    w.Destroy(&object(), LifeTime);
}

void RayShoot::OnUpdate() {
    engine::LineRenderer* beam = Trail.get();
    if (!beam) return;
    const engine::Transform& t = transform();
    // startPosition now serves as the beam's tail, no longer as the ray's origin. For a shot at
    // rest it lies 5000, 7500, then 8750 m ahead after successive frames; the step is per frame,
    // not per second.
    startPosition = Vector3::Lerp(startPosition, t.position() + t.forward() * kBeamLength, 0.5f);
    if (beam->positionCount() < 2) beam->SetPositionCount(2);
    beam->SetPosition(0, startPosition);
}

// Covers physical contacts only; the damage ray goes past the owner through RaycastPastOwner.
// Without a collider here or an owner there is no pair to ignore.
void RayShoot::IgnoreOwnerCollisions() {
    engine::Collider* mine = GetComponent<engine::Collider>();
    engine::SceneObject* owner = Owner.get();
    if (!mine || !owner) return;
    engine::Physics& physics = world().physics();
    if (engine::Collider* c = owner->GetComponent<engine::Collider>()) physics.IgnoreCollision(*mine, *c);
    // Starts from the root, so parts of the craft beside or above the owner are covered as well.
    engine::SceneObject& root = owner->transform().root().object();
    // The shot may itself be parented inside that hierarchy, so its own collider is left out.
    for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true))
        if (c != mine) physics.IgnoreCollision(*mine, *c);
}

void RayShoot::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Range", Range, "Reach of the damage ray, m (the beam drawn is always 10 km)");
    f("AimPoint", AimPoint, "Set on start: the hit point, or the ray's end when nothing is hit");
    f("Explosion", Explosion, "Template made at the aim point; optional");
    f("LifeTime", LifeTime, "Seconds before the shot is removed");
    f("Trail", Trail, "The visible beam; optional");
}
