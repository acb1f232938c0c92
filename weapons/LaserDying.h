// A target the laser cannon can destroy: once a LaserImpact has marked it, it is replaced by its
// explosion effect in the next update.
#pragma once
#include "engine/Engine.h"

class LaserDying : public engine::Behaviour {
    KOSMARA_COMPONENT(LaserDying, engine::Behaviour)

    // Explosion effect template; replaced by the created instance when it fires.
    engine::Ref<engine::SceneObject> explodeEmitter;
    // The object to remove (set by LaserImpact: the target itself).
    engine::Ref<engine::SceneObject> objectToKill;
    // Editor value; nothing reads it.
    float dieAfterSeconds = 3;
    // Set by LaserImpact; while set, every update runs KillGameObject.
    bool killMe = false;

    // Creates the explosion at this component's pose and removes objectToKill.
    void KillGameObject();

protected:
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;
};
