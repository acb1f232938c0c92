// Spaceship controller: set-up checks, the per-frame buttons, volleys and warp, the steering torques.
#include "scenery/Spaceship.h"

#include "engine/input/Input.h"
#include "scenery/LaserShot.h"
#include "scenery/TravelWarp.h"

namespace Vantrel::Kosmara {

using engine::Key;
using engine::Vector3;

// Problems are logged but do not stop the start-up, so the other methods check these references
// again before they use them.
void Spaceship::OnStart() {
    engine::Log& log = world().log();
    for (const engine::Ref<Thruster>& t : thrusters)
        if (!t)
            log.Error(
                "Thruster array not properly configured. Attach thrusters to the game object and link them "
                "to "
                "the Thrusters array.");
    _cacheRigidbody = GetComponent<engine::RigidBody>();
    if (!_cacheRigidbody)
        log.Error(
            "Spaceship has no rigidbody - the thruster scripts will fail. Add rigidbody component to the "
            "spaceship.");
    if (TravelWarp* warp = GetComponent<TravelWarp>()) {
        _travelWarp = warp;
        // Recorded before Warp or Cruise calls the setters, because these are the values Warp puts
        // back when right Shift is released.
        _orgWarpSpeed = warp->visualTextureSpeed;
        _orgWarpStrength = warp->visualWarpEffectMagnitude;
    }
}

// Warp or Cruise runs last and has the final say on the thrusters: if "Fire1" is released while
// Space is held, StopThrusters runs first and Warp starts them again in the same frame.
void Spaceship::OnUpdate() {
    const engine::Input& input = world().input();
    if (input.GetButtonDown("Fire1")) StartThrusters();
    if (input.GetButtonUp("Fire1")) StopThrusters();
    if (input.GetButtonDown("Fire2")) FireVolley();
    if (input.GetKey(Key::Space))
        Warp();
    else
        Cruise();
}

// Torques are about the ship's own axes and grow with its mass, so the rates need no retuning for
// a heavier ship. With mass 2, the default rates and "Horizontal" at 0.5, roll is -0.5 * 100 * 2 =
// -100 and yaw is 0.5 * 30 * 2 = 30.
void Spaceship::OnPhysicsStep() {
    engine::RigidBody* body = _cacheRigidbody.get();
    if (!body) return;
    const engine::Input& input = world().input();
    const float m = body->mass;
    const float h = input.GetAxis("Horizontal");
    body->AddRelativeTorque(Vector3(0, 0, -h * rollRate * m));
    body->AddRelativeTorque(Vector3(0, input.GetAxis("Horizontal") * yawRate * m, 0));
    const float v = input.GetAxis("Vertical");
    body->AddRelativeTorque(Vector3(v * pitchRate * m, 0, 0));
}

// This only sets a flag on each thruster, so Warp can call it every frame. Empty slots are
// skipped.
void Spaceship::StartThrusters() {
    for (const engine::Ref<Thruster>& t : thrusters)
        if (Thruster* thruster = t.get()) thruster->StartThruster();
}

void Spaceship::StopThrusters() {
    for (const engine::Ref<Thruster>& t : thrusters)
        if (Thruster* thruster = t.get()) thruster->StopThruster();
}

// The ship's pose is read once, so all shots of a volley start from the same position and
// rotation.
void Spaceship::FireVolley() {
    engine::World& w = world();
    engine::Transform& ship = transform();
    const Vector3 position = ship.position();
    const engine::Quaternion rotation = ship.rotation();
    const Vector3 right = ship.right(), up = ship.up(), forward = ship.forward();
    if (engine::Transform* prefab = laserShotPrefab.get()) {
        for (const Vector3& m : weaponMountPoints) {
            // For a ship at (10, 0, 0) without rotation, the mount point (2, 0, 5) gives the
            // muzzle (12, 0, 5).
            const Vector3 muzzle = position + right * m.x + up * m.y + forward * m.z;
            engine::SceneObject* shot = w.Instantiate(&prefab->object(), muzzle, rotation);
            // A template without a LaserShot is still placed in the world, but no shooter is set
            // on it.
            if (LaserShot* laser = shot ? shot->GetComponent<LaserShot>() : nullptr) laser->SetFiredBy(&ship);
        }
    }
    // Outside the loop, so a volley sounds once however many mount points there are, and also when
    // no template is set.
    if (soundEffectFire)
        if (engine::AudioSource* source = audioSourceLaser.get()) source->PlayOneShot(soundEffectFire);
}

// Runs every frame while Space is held. The right Shift edges are read only here, so a Shift
// already down when Space is pressed does not start the ultra stage; it has to be pressed again.
void Spaceship::Warp() {
    const engine::Input& input = world().input();
    for (const engine::Ref<engine::ParticleSystem>& flame : warpFlames)
        if (engine::ParticleSystem* ps = flame.get()) ps->Play();
    StartThrusters();
    TravelWarp* warp = _travelWarp.get();
    if (warp) warp->SetWarp(true);
    engine::ParticleSystem* ultra = warpUltra.get();
    if (input.GetKeyDown(Key::RightShift)) {
        if (ultra && !ultra->isPlaying()) ultra->Play();
        // The ultra settings and their sound need a TravelWarp, while the particle effect above
        // plays without one.
        if (warp) {
            warp->SetBrightness(2);
            warp->SetSpeed(4);
            warp->SetStrength(1);
            warp->SetUltraSpeedAddon(60);
            if (engine::AudioSource* sound = audioSourceWarpUltra.get()) sound->Play();
        }
    }
    // Drops back to the plain warp while Space is still held: speed and strength return to the
    // values recorded in OnStart.
    if (input.GetKeyUp(Key::RightShift)) {
        if (warp) {
            warp->SetBrightness(1);
            warp->SetSpeed(_orgWarpSpeed);
            warp->SetStrength(_orgWarpStrength);
            warp->SetUltraSpeedAddon(0);
        }
        if (ultra && ultra->isPlaying()) ultra->Stop();
    }
}

// Also ends an ultra stage that was still running when Space was released, since Warp no longer
// sees the Shift release.
void Spaceship::Cruise() {
    for (const engine::Ref<engine::ParticleSystem>& flame : warpFlames)
        if (engine::ParticleSystem* ps = flame.get()) ps->Stop();
    // Warp started the thrusters without "Fire1", so no button release will stop them. The check
    // keeps them running for a player who still holds "Fire1".
    if (!world().input().GetButton("Fire1")) StopThrusters();
    if (TravelWarp* warp = _travelWarp.get()) {
        warp->SetWarp(false);
        warp->SetBrightness(1);
        // Fixed idle values, not the ones recorded in OnStart.
        warp->SetSpeed(0.5f);
        warp->SetStrength(0.2f);
        warp->SetUltraSpeedAddon(0);
    }
    if (engine::ParticleSystem* ultra = warpUltra.get(); ultra && ultra->isPlaying()) ultra->Stop();
}

void Spaceship::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("thrusters", thrusters, "Thrusters fired while \"Fire1\" is held and during the warp");
    f("rollRate", rollRate, "Roll torque per unit of \"Horizontal\" and of mass");
    f("yawRate", yawRate, "Yaw torque per unit of \"Horizontal\" and of mass");
    f("pitchRate", pitchRate, "Pitch torque per unit of \"Vertical\" and of mass");
    f("weaponMountPoints", weaponMountPoints,
      "Muzzle offsets in the ship's own axes (x right, y up, z forward), unscaled");
    f("laserShotPrefab", laserShotPrefab, "Template carrying a LaserShot, fired from every mount point");
    f("soundEffectFire", soundEffectFire, "Played for each volley (\"Fire2\"); unset: silent");
    f("audioSourceLaser", audioSourceLaser, "Source the volley sound plays on");
    f("warpFlames", warpFlames, "Flames played while the warp key (Space) is held");
    f("warpUltra", warpUltra, "Effect played when Right Shift starts the ultra warp");
    f("audioSourceWarpUltra", audioSourceWarpUltra, "Source of the ultra warp's sound");
}

}  // namespace Vantrel::Kosmara
