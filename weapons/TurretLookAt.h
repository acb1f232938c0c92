// A two-axis gun turret: the base turns about its own up axis toward a target, the gun child elevates
// toward it within a limit, and a press of the primary pointer button fires a recoiling shot.
//
// Every frame, in OnUpdate: a frame in which pointer button 0 went down fires (every turret of the
// scene does) and skips that frame's aiming; otherwise, with a target set, the turret aims. The start
// pose of the gun is taken on the first frame (OnStart), not on creation, so content and code may
// place the gun until then. Projectiles are removed by a routine the turret owns: destroying the
// turret before a projectile's time is up leaves that projectile alive.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace engine {
class AudioSource;
}

class TurretLookAt : public engine::Behaviour {
    KOSMARA_COMPONENT(TurretLookAt, engine::Behaviour)

    // Projectile templates; currentLaser picks the one fired.
    std::vector<engine::Ref<engine::SceneObject>> laserShoot;
    // Muzzle: where projectiles are created.
    engine::Ref<engine::Transform> shootPosition;
    int32_t currentLaser = 0;
    // Force along a new projectile's forward axis.
    float shootSpeed = 1000;
    // What the turret aims at; while unset it does not aim (it still fires).
    engine::Ref<engine::Transform> targetGameobject;
    // The gun child: elevates, recoils, and gives the projectile its rotation.
    engine::Ref<engine::Transform> gunGameobject;
    float turretDegreesPerSecond = 45;
    float gunDegreesPerSecond = 45;
    // Largest angle between the gun's start rotation and its aim for which the gun follows.
    float maxgunAngle = 45;
    // Recoil distance along the gun's local z axis.
    float gunRecoil = 1.2f;

    // The recoil's completion: eases the gun back to its rest position.
    void EndAnim();
    // Destroys `projectile` after `delay` seconds of game time (nothing if it is gone by then).
    engine::Routine DestroyProjectile(float delay, engine::Ref<engine::SceneObject> projectile);

    float projectileLifetime() const { return delay; }
    void SetProjectileLifetime(float seconds) { delay = seconds; }
    // The gun's rest position (its local z on the first frame).
    float restPosition() const { return canonStartPos; }
    const engine::Quaternion& gunStartRotation() const { return gunGameobjectStartRot; }

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void Fire();
    void Aim(const engine::Transform& target);

    // Projectile lifetime in seconds; its absolute value is used.
    float delay = 5;
    engine::Quaternion qTurret = engine::Quaternion::identity();
    engine::Quaternion qgunGameobject = engine::Quaternion::identity();
    engine::Quaternion gunGameobjectStartRot = engine::Quaternion::identity();
    engine::Ref<engine::Transform> trans;
    float canonStartPos = 0;
    engine::Ref<engine::AudioSource> shootAudio;
};
