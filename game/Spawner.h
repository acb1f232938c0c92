// Keeps a number of copies of a template alive: counts the objects carrying the template's tag every
// frame and, once its frame interval has passed, places one more copy in a square above itself.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class Spawner : public engine::Behaviour {
    KOSMARA_COMPONENT(Spawner, engine::Behaviour)

    // The template to copy; its object's tag is the tag that is counted.
    engine::Ref<engine::Transform> Objectman;
    // Frames since the last spawn; counts on every frame, spawn due or not. Internal: not authored.
    float timeSpawn = 0;
    // Frames between spawns; 0 or less means 10.
    int32_t timeSpawnMax = 0;
    // Target number of live objects with the template's tag.
    float enemyCount = 0;
    // Half-width of the placement square, in world units; a negative value counts by its size.
    int32_t radian = 0;

protected:
    // The marker mesh of the spawner is never drawn.
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;
};
