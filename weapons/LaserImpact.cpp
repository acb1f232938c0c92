// Laser projectile: its flight effect and what its first contact leaves behind.
#include "weapons/LaserImpact.h"

#include <string>

#include "engine/physics/Contact.h"
#include "engine/render/ParticleSystem.h"
#include "weapons/LaserDying.h"

namespace {
// How long the emitter, the impact and detached trails outlive the contact.
constexpr float kEffectSeconds = 7.0f;
}  // namespace

// Swaps the template in laserEmitter for the live instance, so that OnContactBegin can find the
// trails under it by path. Parenting it to the projectile makes the effect fly along.
void LaserImpact::OnStart() {
    engine::Transform& t = transform();
    engine::SceneObject* emitter = world().Instantiate(laserEmitter.get(), t.position(), t.rotation());
    laserEmitter = emitter;
    if (emitter) emitter->transform().SetParent(&t, true);
}

void LaserImpact::OnContactBegin(const engine::Contact& contact) {
    if (oneTime) return;
    engine::World& w = world();
    engine::Transform& t = transform();

    // A contact without an object, or with one that is not tagged or has no LaserDying, skips only
    // the marking; the impact effect and the projectile's removal follow in each case.
    if (engine::SceneObject* other = contact.otherObject.get()) {
        if (other->CompareTag("Destructible")) {
            if (auto* dying = other->GetComponent<LaserDying>()) {
                dying->killMe = true;
                dying->objectToKill = other;
            }
        }
    }

    // The turn comes from the normal stored by the cannon, not from this contact, so a projectile
    // stopped early by something else still shows the aimed surface's normal. A normal of (1, 0,
    // 0) tips the effect's up axis a quarter turn onto +x.
    engine::SceneObject* impact =
        w.Instantiate(laserImpact.get(), t.position(),
                      engine::Quaternion::FromToRotation(engine::Vector3::up(), collisionNormal));
    laserImpact = impact;

    if (engine::SceneObject* emitter = laserEmitter.get()) {
        for (const engine::Ref<engine::SceneObject>& entry : laserTrails) {
            const engine::SceneObject* trail = entry.get();
            if (!trail) continue;
            // Entries of laserTrails supply only a name; the part to detach is the one found below
            // this projectile, under the emitter instance's own name. A trail without a match is
            // skipped.
            engine::Transform* found = t.Find(emitter->name() + "/" + trail->name());
            if (!found) continue;
            // Must come before the projectile is destroyed below, or the trail would go with it.
            // Once detached it has no parent to remove it, so it gets its own timed Destroy.
            found->SetParent(nullptr, true);
            // Fades out where it is: the live particles age out, no new ones are made.
            for (engine::ParticleSystem* particles :
                 found->object().GetComponentsInChildren<engine::ParticleSystem>(true))
                particles->Stop(false);
            w.Destroy(&found->object(), kEffectSeconds);
        }
        w.Destroy(emitter, kEffectSeconds);
    }
    if (impact) w.Destroy(impact, kEffectSeconds);
    w.Destroy(&object());
    oneTime = true;
}

void LaserImpact::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("laserImpact", laserImpact, "Impact effect template made on contact; replaced by the made instance");
    f("laserEmitter", laserEmitter, "Flight effect template made on start as the projectile's child");
    f("laserTrails", laserTrails,
      "Trails of the emitter, matched by name; on contact they stay behind and fade");
    f("collisionNormal", collisionNormal,
      "Surface normal at the aimed point, set by the cannon; turns the impact effect");
    f("oneTime", oneTime, "Set once the first contact has been handled");
}
