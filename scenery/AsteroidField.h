// Keeps a sphere around its own position filled with asteroids made from templates: each gets a
// material drawn by rarity, a random size and orientation, and either kinematic spin and drift or a
// physics body with velocity and spin. Asteroids that leave the sphere come back on its edge, destroyed
// ones are replaced there, and the field's current position is the centre every frame, so a moving
// field keeps its asteroids around it. Disabling the field hides its asteroids; enabling shows them.
//
// The rarity table maps cumulative thresholds to class names: (5, "VeryRare"), (20, "Rare"),
// (50, "Common"), (100, "VeryCommon"), each present only when its material array has an element.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "scenery/Asteroid.h"

namespace Vantrel::Kosmara {

class AsteroidField : public engine::Behaviour {
    KOSMARA_COMPONENT(AsteroidField, engine::Behaviour)

    using PolyCount = Asteroid::PolyCount;

    PolyCount polyCount = PolyCount::HIGH;         // given to each spawned asteroid's visible mesh
    PolyCount polyCountCollider = PolyCount::LOW;  // given to each spawned asteroid's mesh collider
    std::vector<engine::Ref<engine::SceneObject>> prefabAsteroids;  // one is picked uniformly per spawn
    std::vector<engine::Ref<engine::Material>> materialVeryCommon;
    std::vector<engine::Ref<engine::Material>> materialCommon;
    std::vector<engine::Ref<engine::Material>> materialRare;
    std::vector<engine::Ref<engine::Material>> materialVeryRare;
    float range = 20000;  // radius of the field
    // Content may ask for at most this many (the benchmarks fly through 20,000).
    static constexpr int32_t kMaxAsteroids = 100000;
    int32_t maxAsteroids = 0;
    bool respawnDestroyedAsteroids = true;
    bool respawnIfOutOfRange = true;  // move asteroids beyond range back to the spawn sphere
    float distanceSpawn = 0.95f;      // spawn radius as a fraction of range
    float minAsteroidScale = 0.1f;
    float maxAsteroidScale = 1;
    float scaleMultiplier = 1;
    engine::Ref<engine::Transform> asteroidFieldOriginTransform;  // the own transform when left empty
    float distanceFade = 0.7f;  // fade start as a fraction of the visibility range, given on enable
    bool fadeAsteroids = true;  // given on enable
    // Given on enable to the asteroids' fade curve (their shader's "_FadeFalloffExp").
    float fadeAsteroidsFalloffExponent = 1;
    bool scaleAsteroids = true;               // kept for content; not used
    float scaleAsteroidsFalloffExponent = 1;  // kept for content; not used
    bool isRigidbody = false;                 // physics bodies instead of kinematic spinners
    float minAsteroidRotationSpeed = 0;
    float maxAsteroidRotationSpeed = 1;
    float rotationSpeedMultiplier = 1;
    float minAsteroidDriftSpeed = 0;
    float maxAsteroidDriftSpeed = 1;
    float driftSpeedMultiplier = 1;
    float mass = 1;  // physics mass per unit of scale
    float minAsteroidAngularVelocity = 0;
    float maxAsteroidAngularVelocity = 1;
    float angularVelocityMultiplier = 1;
    float minAsteroidVelocity = 0;
    float maxAsteroidVelocity = 1;
    float velocityMultiplier = 1;

    // Picks by cumulative thresholds: t is drawn in [0, largest key), and the first key k >= t wins.
    // The empty value when the table is empty.
    template <class T>
    static T WeightedRandom(const std::map<int32_t, T>& table, engine::Random& random) {
        if (table.empty()) return T{};
        const int32_t t = random.Range(0, table.rbegin()->first);
        for (const auto& [key, value] : table)
            if (key >= t) return value;
        return T{};
    }

protected:
    // The rarity table, the asteroids shown again, the field topped up, the fade settings given.
    void OnEnable() override;
    // Recycles asteroids beyond range to the spawn sphere and replaces destroyed ones.
    void OnUpdate() override;
    // Hides the field's asteroids; the list stays.
    void OnDisable() override;

public:
    void Fields(engine::FieldVisitor& f) override;

    const std::vector<engine::Ref<engine::Transform>>& asteroids() const { return _asteroidsTransforms; }
    const std::map<int32_t, std::string>& materialList() const { return _materialList; }
    float distanceToSpawn() const { return _distanceToSpawn; }

private:
    // Instantiates asteroids until the list holds maxAsteroids: on the spawn sphere, or inside it.
    void SpawnAsteroids(bool atSpawnDistance);
    const std::vector<engine::Ref<engine::Material>>* MaterialsOf(const std::string& rarity) const;
    // A new uniform scale and a new orientation of three whole-degree Euler angles.
    float DrawScale(engine::Random& random) const;
    static engine::Quaternion DrawOrientation(engine::Random& random);

    float _distanceToSpawn = 0;
    engine::Ref<engine::Transform> _transform;
    std::vector<engine::Ref<engine::Transform>> _asteroidsTransforms;
    std::map<int32_t, std::string> _materialList;
};

}  // namespace Vantrel::Kosmara
