// Enemy carrier: on its first frame it tags itself and its parts and arms its launchers at a target tag.
//
// Children are examined once, in child order; children added later are neither tagged nor armed.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

class EnemySpawner;
class WeaponLauncher;

class MotherShip : public engine::Behaviour {
    KOSMARA_COMPONENT(MotherShip, engine::Behaviour)

    engine::Ref<engine::SceneObject> Target;  // nothing reads it
    std::string Tag;        // given to the carrier, its spawner child and its "AALaser" children
    std::string TargetTag;  // what the armed launchers shoot at
    float mDroneSpeed = 1;  // nothing reads it
    float rotateSpeed = 1;  // nothing reads it
    engine::Ref<EnemySpawner> enemySpawner;                    // the last one found among the children
    std::vector<engine::Ref<WeaponLauncher>> weaponLaunchers;  // armed on start, in child order

protected:
    void OnStart() override;

public:
    // The object tagged TargetTag nearest to the carrier (the first found on equal distances), or null.
    engine::SceneObject* FindClosestEnemy() const;

    void Fields(engine::FieldVisitor& f) override;
};
