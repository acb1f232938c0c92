// Kit bullet: straight flight, per-frame ray cast of the covered stretch, damage on the first hit.
#include "kit/KitBullet.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

// Moves a shot by casting a ray over each frame's stretch before covering it, and spends the shot
// on the first hit. OnStart sets the removal timer and turns off contacts with the owner's
// colliders; each update then steers, casts and either advances or passes the hit to OnHit. The
// hit_ flag ends this cycle.
void KitBullet::OnStart() {
    world().Destroy(&object(), LifeTime);
    IgnoreOwnerCollisions();
}

void KitBullet::IgnoreOwnerCollisions() {
    // Only a bullet with a collider of its own can touch anything; ray casts are filtered below.
    engine::SceneObject* owner = Owner.get();
    if (!owner) return;
    auto own = object().GetComponentsInChildren<engine::Collider>(true);
    if (own.empty()) return;
    engine::Physics& physics = world().physics();
    for (engine::Collider* theirs : owner->GetComponentsInChildren<engine::Collider>(true))
        for (engine::Collider* mine : own)
            physics.IgnoreCollision(*mine, *theirs, true);
}

void KitBullet::OnUpdate() {
    if (hit_) return;
    const float dt = world().time().delta();
    // Steering may turn the transform, so the forward axis is read only afterwards and the ray
    // follows the new heading.
    Steer(dt);
    engine::Transform& t = transform();
    const engine::Vector3 from = t.position();
    const engine::Vector3 dir = t.forward();
    // At 500 units per second and a 0.02 s frame this is 10 units.
    const float length = Speed * dt;
    engine::RaycastHit hit;
    if (length > 0 && RaycastPastOwner(from, dir, length, hit)) {
        t.SetPosition(hit.point);
        OnHit(hit);
        return;
    }
    t.SetPosition(from + dir * length);
}

void KitBullet::OnHit(const engine::RaycastHit& hit) {
    // The object exists until the end of the frame, so the flag is set before any message goes
    // out.
    hit_ = true;
    engine::World& w = world();
    const DamagePackage package = Package();
    // Kept as a Ref because the first message may destroy the body; get() is then null.
    engine::Ref<engine::RigidBody> body = hit.rigidbody;
    engine::SceneObject& target = hit.collider->object();
    const bool received = target.SendMessage("ApplyDamage", package);
    if (!received)
        if (engine::RigidBody* rb = body.get(); rb && &rb->object() != &target)
            rb->object().SendMessage("ApplyDamage", package);

    if (engine::SceneObject* effect = Effect.get()) {
        engine::SceneObject* e =
            w.Instantiate(effect, hit.point, engine::Quaternion::LookRotation(hit.normal));
        if (e) {
            // A blast that deals damage of its own works for the same side.
            for (DamageBase* d : e->GetComponentsInChildren<DamageBase>(true)) {
                // Set right after creation, before the effect's first frame.
                d->Owner = Owner;
                d->TargetTags = TargetTags;
            }
            if (EffectLifeTime > 0) w.Destroy(e, EffectLifeTime);
        }
    }
    w.Destroy(&object());
}

void KitBullet::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Speed", Speed, "Flight speed, m/s");
    f("LifeTime", LifeTime, "Seconds before the shot is removed unspent");
    f("Effect", Effect, "Impact effect template, made where it hits; optional");
    f("EffectLifeTime", EffectLifeTime, "Seconds the impact effect lives; 0 leaves it to the effect itself");
}
