// A point-and-shoot laser cannon: a press of the primary pointer button casts a ray from the main camera
// through the pointer and fires a laser projectile from the muzzle at whatever it hits first.
//
// The ray is a plain nearest-hit cast on the default layers with no distance limit; nothing hit fires
// nothing. The projectile starts at the muzzle with the identity rotation, is turned to look at the hit
// point, pushed along its nose, and told the surface normal there (its LaserImpact orients the impact
// effect by it).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/RaycastHit.h"

class LaserShoot : public engine::Behaviour {
    KOSMARA_COMPONENT(LaserShoot, engine::Behaviour)

    // Projectile templates; currentLaser picks the one fired.
    std::vector<engine::Ref<engine::SceneObject>> laserShoot;
    // Muzzle.
    engine::Ref<engine::Transform> spawnPosition;
    int32_t currentLaser = 0;
    // Force along the projectile's forward axis.
    float speed = 1000;

    // The last pointer ray cast (on the last click).
    const engine::RaycastHit& lastHit() const { return hit; }

protected:
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void Fire();

    engine::RaycastHit hit;
};
