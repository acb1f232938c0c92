// Makes a rigid-body spaceship flyable: "Horizontal" rolls and yaws and "Vertical" pitches it by torques
// in the physics step, "Fire1" runs its thrusters, "Fire2" fires a volley of laser shots from every mount
// point, and Space engages the warp of a TravelWarp on the same ship, with right Shift adding the ultra
// stage on top.
#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "scenery/Thruster.h"

namespace Vantrel::Kosmara {

class TravelWarp;

class Spaceship : public engine::Behaviour {
    KOSMARA_COMPONENT(Spaceship, engine::Behaviour)

    std::vector<engine::Ref<Thruster>> thrusters;
    // Torque per unit of axis and unit of mass.
    float rollRate = 100;
    float yawRate = 30;
    float pitchRate = 100;
    // Muzzle offsets in the ship's own axes (x right, y up, z forward), unscaled.
    std::vector<engine::Vector3> weaponMountPoints;
    engine::Ref<engine::Transform> laserShotPrefab;  // template carrying a LaserShot
    engine::Ref<engine::AudioClip> soundEffectFire;  // empty: silent volleys
    engine::Ref<engine::AudioSource> audioSourceLaser;
    std::vector<engine::Ref<engine::ParticleSystem>> warpFlames;
    engine::Ref<engine::ParticleSystem> warpUltra;
    engine::Ref<engine::AudioSource> audioSourceWarpUltra;

protected:
    // Reports empty thruster slots and a missing body, and records the warp's start values.
    void OnStart() override;
    // Thrusters, volleys and the warp, in that order.
    void OnUpdate() override;
    // Roll, yaw and pitch torques.
    void OnPhysicsStep() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void StartThrusters();
    void StopThrusters();
    void FireVolley();
    // Every frame without Space: flames off, warp held at its idle values.
    void Cruise();
    void Warp();

    engine::Ref<engine::RigidBody> _cacheRigidbody;
    engine::Ref<TravelWarp> _travelWarp;
    float _orgWarpSpeed = 0;
    float _orgWarpStrength = 0;
};

}  // namespace Vantrel::Kosmara
