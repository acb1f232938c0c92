// Periodic spawner: frame counter, tag count, square placement and the copy's scale.
#include "game/Spawner.h"

#include <cstdlib>
#include <limits>

#include "engine/render/Renderer.h"

void Spawner::OnStart() {
    if (engine::Renderer* r = GetComponent<engine::Renderer>()) r->SetEnabled(false);
}

void Spawner::OnUpdate() {
    engine::Transform* source = Objectman.get();
    if (!source) return;
    engine::World& w = world();
    int alive = 0;
    w.ForEachWithTag(source->object().tag(), [&alive](engine::SceneObject&) { ++alive; });
    timeSpawn += 1;
    if (!(enemyCount > static_cast<float>(alive))) return;
    const int interval = timeSpawnMax > 0 ? timeSpawnMax : 10;
    if (timeSpawn < static_cast<float>(interval)) return;
    engine::Random& random = w.random();
    // A negative half-width would make the range empty and put every copy at the same x and z; its
    // size is what the setting means. (The lowest int has no positive counterpart: the highest serves.)
    const int half = radian == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                   : std::abs(radian);
    const int dx = random.Range(-half, half);
    const int dz = random.Range(-half, half);
    const engine::Vector3 at =
        transform().position() + engine::Vector3(static_cast<float>(dx), 20.0f, static_cast<float>(dz));
    engine::SceneObject* copy = w.Instantiate(&source->object(), at, engine::Quaternion::identity());
    if (copy) {
        const int s = random.Range(5, 20);
        // y and z both take the copy's x scale, not the template's own y and z.
        const float x0 = copy->transform().localScale().x;
        copy->transform().SetLocalScale(engine::Vector3(static_cast<float>(s), x0, x0));
    }
    timeSpawn = 0;
}

void Spawner::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Objectman", Objectman, "Template to copy; the tag of its object is the tag counted");
    f("timeSpawnMax", timeSpawnMax, "Frames between spawns; 0 or less: 10");
    f("enemyCount", enemyCount, "Spawns while fewer objects with the template's tag are alive");
    f("radian", radian, "Half-width of the square copies are placed in, m (sign ignored)");
}
