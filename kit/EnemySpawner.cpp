// Enemy spawner: timed copies of its templates, capped by how many are alive.
#include "kit/EnemySpawner.h"

#include <algorithm>

#include "engine/core/World.h"

int EnemySpawner::AliveCount() {
    Prune();
    return static_cast<int>(spawned_.size());
}

void EnemySpawner::Prune() {
    std::erase_if(spawned_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
}

void EnemySpawner::OnUpdate() {
    engine::World& w = world();
    timer_ += w.time().delta();
    if (timer_ < SpawnInterval || Templates.empty()) return;
    // The timer keeps running while the cap is reached, so a loss is replaced on the next frame.
    if (AliveCount() >= MaxAlive) return;
    const int pick = Templates.size() > 1 ? w.random().Range(0, static_cast<int>(Templates.size())) : 0;
    engine::SceneObject* original = Templates[static_cast<size_t>(pick)].get();
    if (!original) return;
    engine::Vector3 at = transform().position();
    if (SpawnRadius > 0) at += w.random().InsideUnitSphere() * SpawnRadius;
    if (engine::SceneObject* copy = w.Instantiate(original, at, transform().rotation()))
        spawned_.emplace_back(copy);
    timer_ = 0;
}

void EnemySpawner::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Templates", Templates, "Templates to copy; one is picked at random per spawn");
    f("SpawnInterval", SpawnInterval, "Seconds between spawns");
    f("MaxAlive", MaxAlive, "No spawn while this many of its copies still exist");
    f("SpawnRadius", SpawnRadius,
      "Copies appear at a random point within this distance, m (0: on the spawner)");
}
