// Puts craft into the fight: every interval it creates one of its templates at its position, up to a
// number alive at once. What it creates flies on its own AI; the spawner only counts it.
//
// It may sit on a carrier's child; the copies are scene roots, not children of the carrier.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

class EnemySpawner : public engine::Behaviour {
    KOSMARA_COMPONENT(EnemySpawner, engine::Behaviour)

    // Templates to copy; one is picked at random per spawn (unset entries are skipped).
    std::vector<engine::Ref<engine::SceneObject>> Templates;
    float SpawnInterval = 5;
    int32_t MaxAlive = 5;
    // Copies are placed at a random point within this distance of the spawner (0: exactly on it).
    float SpawnRadius = 0;

    // Copies made by this spawner that still exist.
    int AliveCount();

protected:
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void Prune();
    std::vector<engine::Ref<engine::SceneObject>> spawned_;
    float timer_ = 0;
};
