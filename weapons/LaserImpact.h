// The laser cannon's projectile: carries its flight effect, and on its first contact marks a
// "Destructible" target for its LaserDying, leaves an impact effect turned from world up onto the
// surface normal the cannon aimed at, and removes itself.
//
// Contacts arrive in the physics step (OnContactBegin). oneTime makes the first one the only one: a
// projectile touching two colliders in one step leaves one impact. Not to be confused with the space
// scenery's Vantrel::Kosmara::LaserImpact, a different component.
#pragma once
#include <vector>

#include "engine/Engine.h"

class LaserImpact : public engine::Behaviour {
    KOSMARA_COMPONENT(LaserImpact, engine::Behaviour)

    // Impact effect template; replaced by the created instance on contact.
    engine::Ref<engine::SceneObject> laserImpact;
    // Flight effect template; replaced by the created instance (a child of the projectile) on start.
    engine::Ref<engine::SceneObject> laserEmitter;
    // Trail parts of the emitter, matched by name among the emitter instance's children. A trail found
    // on contact is detached and stops emitting, so it fades out in place instead of vanishing with the
    // projectile.
    std::vector<engine::Ref<engine::SceneObject>> laserTrails;
    // Surface normal at the aimed point, set by the cannon.
    engine::Vector3 collisionNormal;
    // Set once the first contact has been handled.
    bool oneTime = false;

protected:
    void OnStart() override;
    void OnContactBegin(const engine::Contact& contact) override;

public:
    void Fields(engine::FieldVisitor& f) override;
};
