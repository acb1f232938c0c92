// Turret: firing with recoil on a click, and the two-axis aim of base and gun.
#include "weapons/TurretLookAt.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "packages/tween/Tween.h"

using engine::Quaternion;
using engine::Vector3;

namespace {
// Written once per frame while the target is beyond the gun's reach.
constexpr const char* kOutOfReach = "Why you don't print this fucking message... i hate code";
constexpr float kRecoilSeconds = 1.0f;
constexpr float kReturnSeconds = 1.5f;
}  // namespace

// Records the gun's rest pose, which the rest of the class measures from: Aim takes its angle
// limit from the start rotation, and the recoil and return tweens take their end points from the
// local z.
void TurretLookAt::OnStart() {
    trans = &transform();
    engine::Transform& gun = *gunGameobject;
    gunGameobjectStartRot = gun.localRotation();
    canonStartPos = gun.localPosition().z;
    shootAudio = GetComponent<engine::AudioSource>();
}

void TurretLookAt::OnUpdate() {
    if (world().input().GetMouseButtonDown(0)) {
        Fire();
        return;
    }
    if (engine::Transform* target = targetGameobject.get()) Aim(*target);
}

// Checks the index, makes the projectile, starts its lifetime, pushes it, then plays recoil and
// sound. The shot leaves along the gun's current rotation, whether or not the gun has reached its
// aim.
void TurretLookAt::Fire() {
    if (currentLaser < 0 || static_cast<size_t>(currentLaser) >= laserShoot.size())
        throw std::out_of_range("currentLaser " + std::to_string(currentLaser) +
                                " is not an entry of laserShoot (" + std::to_string(laserShoot.size()) +
                                " entries)");
    engine::World& w = world();
    engine::Transform& gun = *gunGameobject;
    engine::SceneObject* projectile =
        w.Instantiate(laserShoot[currentLaser].get(), shootPosition->position(), gun.rotation());
    if (!projectile) return;  // no template: Instantiate has said so in the log
    // The absolute value makes a delay of -5 count as 5 seconds.
    StartRoutine(DestroyProjectile(std::fabs(delay), projectile));
    if (auto* body = projectile->GetComponent<engine::RigidBody>())
        body->AddForce(projectile->transform().forward() * shootSpeed);
    // The end point is counted from the rest position, not from where the gun is now, so clicking
    // again during a recoil does not drive it further back. With rest at 0.5 and a recoil of 1.2
    // the gun goes to -0.7, and EndAnim then brings it back.
    tween::Tween::MoveLocalZ(gun, canonStartPos - gunRecoil, kRecoilSeconds)
        .WithEase(tween::Ease::OutElastic)
        .OnComplete(*this, &TurretLookAt::EndAnim);
    shootAudio->Play();
}

void TurretLookAt::EndAnim() {
    tween::Tween::MoveLocalZ(*gunGameobject, canonStartPos, kReturnSeconds).WithEase(tween::Ease::OutElastic);
}

// Holds a Ref, not a plain pointer, across the wait, since the projectile can be destroyed by its
// own contact before the time is up.
engine::Routine TurretLookAt::DestroyProjectile(float delay, engine::Ref<engine::SceneObject> projectile) {
    co_await engine::WaitSeconds{delay};
    if (engine::SceneObject* p = projectile.get()) world().Destroy(p);
}

// Splits the aim in two: the base takes the heading and the gun the elevation, each turning no
// further per frame than its speed allows.
void TurretLookAt::Aim(const engine::Transform& target) {
    engine::Transform& base = *trans;
    engine::Transform& gun = *gunGameobject;
    const float dt = world().time().delta();

    // The base turns in its own plane toward the target's foot point.
    const Vector3 up = base.up();
    const Vector3 origin = base.position();
    const Vector3 aim = target.position();
    // Height of the target above the base, along the base's up axis. Taking it off the target's
    // position gives the foot point: for a base at the origin with up (0, 1, 0) and a target at
    // (3, 5, 4), d is 5 and flat is (3, 0, 4).
    const float d = Vector3::Dot(up, aim - origin);
    const Vector3 flat = aim - up * d;
    qTurret = Quaternion::LookRotation(flat - origin, base.up());
    // At 45 degrees per second and 60 frames per second, this is at most 0.75 degrees a frame.
    base.SetRotation(Quaternion::RotateTowards(base.rotation(), qTurret, turretDegreesPerSecond * dt));

    // The gun elevates in its parent's frame toward the target's height.
    const float r = (flat - origin).Magnitude();
    // Has no sideways part, because the heading is the base's job; the elevation is therefore
    // right only once the base has come round.
    qgunGameobject = Quaternion::LookRotation(Vector3(0, d, r), Vector3::up());
    // Measured from the start rotation, not the current one, so the limit does not creep along
    // with the gun. For a gun that starts level, a target 3 up and 4 out needs about 37 degrees
    // and is followed; 5 up and 4 out needs about 51, so with a limit of 45 the gun holds still
    // while the base keeps turning.
    const float a = Quaternion::Angle(gunGameobjectStartRot, qgunGameobject);
    if (a <= maxgunAngle)
        gun.SetLocalRotation(
            Quaternion::RotateTowards(gun.localRotation(), qgunGameobject, gunDegreesPerSecond * dt));
    else
        world().log().Info(kOutOfReach);
}

void TurretLookAt::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("laserShoot", laserShoot, "Projectile templates; currentLaser picks the one fired");
    f("shootPosition", shootPosition, "Muzzle: where projectiles are made");
    f("currentLaser", currentLaser, "Index in laserShoot of the projectile fired");
    f("shootSpeed", shootSpeed, "Force along a new projectile's forward axis for its first step, N");
    f("delay", delay, "Seconds each projectile lives");
    f("targetGameobject", targetGameobject,
      "What the turret aims at; unset: it does not aim (it still fires)");
    f("gunGameobject", gunGameobject, "Gun child: elevates, recoils and gives the projectile its rotation");
    f("turretDegreesPerSecond", turretDegreesPerSecond,
      "Fastest turn of the turret toward the target, degrees per second");
    f("gunDegreesPerSecond", gunDegreesPerSecond, "Fastest elevation of the gun, degrees per second");
    f("maxgunAngle", maxgunAngle,
      "The gun follows only aims within this angle of its start rotation, degrees");
    // Subtracted from the rest position, so a positive value moves the gun toward lower z and a
    // negative one pushes it forward.
    f("gunRecoil", gunRecoil, "Recoil distance along the gun's local z, m");
}
