// Laser cannon: the pointer ray and the shot at its hit point.
#include "weapons/LaserShoot.h"

#include <stdexcept>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "weapons/LaserImpact.h"

void LaserShoot::OnUpdate() {
    if (world().input().GetMouseButtonDown(0)) Fire();
}

// Works in two stages: the camera ray finds the aimed point, then the projectile flies there from
// the muzzle. As the two lines differ, the projectile can touch something the ray passed by.
void LaserShoot::Fire() {
    engine::World& w = world();
    engine::Camera* camera = engine::Camera::main(w);
    if (!camera)
        throw engine::NullReferenceError(
            "LaserShoot: no main camera (an enabled Camera tagged \"MainCamera\")");
    const engine::Ray ray = camera->ScreenPointToRay(w.input().mousePosition());
    // Cleared first, so that after a miss lastHit() does not still show the previous shot's
    // target.
    hit = engine::RaycastHit{};
    if (!w.physics().Raycast(ray, engine::Mathf::Infinity, hit)) return;

    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // entries, 0 to 2 pass and 3 throws. A click that hits nothing has returned by now, so it
    // never reports a bad index.
    if (currentLaser < 0 || static_cast<size_t>(currentLaser) >= laserShoot.size())
        throw std::out_of_range("currentLaser " + std::to_string(currentLaser) +
                                " is not an entry of laserShoot (" + std::to_string(laserShoot.size()) +
                                " entries)");
    engine::SceneObject* projectile = w.Instantiate(laserShoot[currentLaser].get(), spawnPosition->position(),
                                                    engine::Quaternion::identity());
    if (!projectile) return;  // no template: Instantiate has said so in the log
    engine::Transform& t = projectile->transform();
    // Must precede the push, which reads the forward axis: from a muzzle at the origin to a hit at
    // (0, 0, 20), forward is (0, 0, 1) and a speed of 1000 gives the force (0, 0, 1000).
    t.LookAt(hit.point, engine::Vector3::up());
    if (auto* body = projectile->GetComponent<engine::RigidBody>()) body->AddForce(t.forward() * speed);
    // LaserImpact reads the normal only on contact, so setting it after creation is early enough.
    if (auto* impact = projectile->GetComponent<LaserImpact>()) impact->collisionNormal = hit.normal;
}

void LaserShoot::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("laserShoot", laserShoot, "Projectile templates; currentLaser picks the one fired");
    f("spawnPosition", spawnPosition, "Muzzle: where projectiles are made");
    f("currentLaser", currentLaser, "Index in laserShoot of the projectile fired");
    f("speed", speed, "Force along the projectile's forward axis for its first step, N");
}
