// Asteroid field: the rarity table, spawning with its draws in a fixed order, recycling and refilling.
#include "scenery/AsteroidField.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"

namespace Vantrel::Kosmara {

using engine::Vector3;

// Runs on every enable: the rarity table must exist before spawning draws from it, and the fade
// settings come last so that they reach both the returning and the newly made asteroids.
void AsteroidField::OnEnable() {
    _transform = transform();
    // Computed here only. With a range of 20000 and a distanceSpawn of 0.95 it is 19000; a later
    // change of range affects the distance test in OnUpdate at once, but this value only at the
    // next enable.
    _distanceToSpawn = range * distanceSpawn;
    engine::World& w = world();
    // The keys are cumulative bounds out of 100: 5, 20, 50 and 100 stand for shares of 5, 15, 30
    // and 50 percent. Only filled arrays get an entry, so that a drawn rarity has a material to
    // pick. The names must match those in MaterialsOf.
    if (_materialList.empty()) {
        // Built once in the component's life: later enables keep it even if the arrays change.
        if (!materialVeryRare.empty()) _materialList.emplace(5, "VeryRare");
        if (!materialRare.empty()) _materialList.emplace(20, "Rare");
        if (!materialCommon.empty()) _materialList.emplace(50, "Common");
        if (!materialVeryCommon.empty())
            _materialList.emplace(100, "VeryCommon");
        else
            w.log().Error(
                "Asteroid Field must have at least one Material in the 'Material Very Common' Array.");
    }
    // Brings back what OnDisable switched off. References to destroyed asteroids come back null
    // and are skipped.
    for (const engine::Ref<engine::Transform>& a : _asteroidsTransforms)
        if (engine::Transform* t = a.get()) t->object().SetActive(true);
    // Scatters through the whole volume rather than on the spawn sphere. After a re-enable with a
    // full list this adds nothing; entries of destroyed asteroids still count until OnUpdate
    // removes them.
    SpawnAsteroids(false);
    if (!asteroidFieldOriginTransform) asteroidFieldOriginTransform = _transform;
    for (const engine::Ref<engine::Transform>& a : _asteroidsTransforms) {
        engine::Transform* t = a.get();
        if (!t) continue;
        // Asteroid reads these values in its OnStart, so an asteroid that has already started
        // keeps its look.
        if (auto* asteroid = t->object().GetComponent<Asteroid>()) {
            asteroid->fadeAsteroidsFalloffExponent = fadeAsteroidsFalloffExponent;
            asteroid->fadeAsteroids = fadeAsteroids;
            asteroid->distanceFade = distanceFade;
            asteroid->visibilityRange = range;
        }
    }
}

// Asteroids are switched off, not destroyed, and stay listed, so the next enable returns the same
// ones instead of drawing a new field.
void AsteroidField::OnDisable() {
    for (const engine::Ref<engine::Transform>& a : _asteroidsTransforms)
        if (engine::Transform* t = a.get()) t->object().SetActive(false);
}

// Gives a pointer to the field's own array, not a copy. An unknown name yields null, on which the
// spawner leaves the template's material in place.
const std::vector<engine::Ref<engine::Material>>* AsteroidField::MaterialsOf(
    const std::string& rarity) const {
    if (rarity == "VeryCommon") return &materialVeryCommon;
    if (rarity == "Common") return &materialCommon;
    if (rarity == "Rare") return &materialRare;
    if (rarity == "VeryRare") return &materialVeryRare;
    return nullptr;
}

// Takes one draw, used for all three axes. A draw of 1.5 with a multiplier of 10 gives 15.
float AsteroidField::DrawScale(engine::Random& random) const {
    return random.Range(minAsteroidScale, maxAsteroidScale) * scaleMultiplier;
}

engine::Quaternion AsteroidField::DrawOrientation(engine::Random& random) {
    // Whole degrees, drawn in separate statements: C++ does not fix the order in which function
    // arguments are evaluated, so drawing inside the Euler call could swap the axes between
    // compilers.
    const int x = random.Range(0, 360);
    const int y = random.Range(0, 360);
    const int z = random.Range(0, 360);
    return engine::Quaternion::Euler(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// Adds asteroids until the list holds maxAsteroids. The order of the random draws is part of the
// result: index, position, rarity, material, scale, orientation, then motion. Moving or adding a
// draw changes everything drawn after it from the same random state.
void AsteroidField::SpawnAsteroids(bool atSpawnDistance) {
    engine::World& w = world();
    if (prefabAsteroids.empty()) {
        // A field that is already full needs no template, so it reports nothing.
        if (static_cast<int32_t>(_asteroidsTransforms.size()) < maxAsteroids)
            w.log().Error("AsteroidField on '" + object().name() +
                          "' has no asteroid prefabs to spawn from; add templates to 'prefabAsteroids'.");
        return;
    }
    engine::Random& random = w.random();
    while (static_cast<int32_t>(_asteroidsTransforms.size()) < maxAsteroids) {
        // Relies on the integer Range leaving out its upper end, as does the material pick below;
        // otherwise the index could run past the array.
        const int index = random.Range(0, static_cast<int>(prefabAsteroids.size()));
        // OnUnitSphere puts the asteroid exactly at the spawn distance, InsideUnitSphere anywhere
        // within it. A point (0, 0.5, 0) with a distance of 19000 lands 9500 above the centre.
        const Vector3 u = atSpawnDistance ? random.OnUnitSphere() : random.InsideUnitSphere();
        const Vector3 position = _transform->position() + u * _distanceToSpawn;
        engine::SceneObject* o =
            w.Instantiate(prefabAsteroids[index].get(), position, _transform->rotation());
        if (!o) {
            // A missing template: the instantiation error is logged; stop rather than retry forever.
            return;
        }
        auto* renderer = o->GetComponent<engine::Renderer>();
        auto* asteroid = o->GetComponent<Asteroid>();
        // Listed before it is set up; this growth is what ends the loop, whichever components the
        // template has.
        _asteroidsTransforms.emplace_back(o->transform());

        if (const auto* materials = MaterialsOf(WeightedRandom(_materialList, random))) {
            // Drawn even when there is no renderer, so a template without one does not shift the
            // later draws.
            const int m = random.Range(0, static_cast<int>(materials->size()));
            if (renderer) renderer->SetSharedMaterial((*materials)[m]);
        }
        if (asteroid) {
            // Also stores the level in the asteroid, whose OnStart applies the stored level again
            // and would otherwise return to the template's choice.
            asteroid->SetPolyCount(polyCount, false);
            // Any collider passes this test, but SetPolyCount changes a mesh collider only.
            if (o->GetComponent<engine::Collider>()) asteroid->SetPolyCount(polyCountCollider, true);
        }
        const float s = DrawScale(random);
        o->transform().SetLocalScale(Vector3(s, s, s));
        // Must precede the velocity below, which follows the asteroid's forward axis.
        o->transform().SetRotation(DrawOrientation(random));
        auto* body = o->GetComponent<engine::RigidBody>();
        if (isRigidbody) {
            if (body) {
                // Mass grows in step with the scale, not with the volume: scale 3 and mass 10 give
                // 30.
                body->mass = s * mass;
                const float speed =
                    random.Range(minAsteroidVelocity, maxAsteroidVelocity) * velocityMultiplier;
                body->SetVelocity(o->transform().forward() * speed);
                // Each component lies between 0 and 1 and the vector is not normalised, so its
                // length scales the spin too: (0.5, 1, 0) with a spin of 2 gives (1, 2, 0) radians
                // per second.
                const float a = random.Range(0.0f, 1.0f);
                const float b = random.Range(0.0f, 1.0f);
                const float c = random.Range(0.0f, 1.0f);
                const float spin = random.Range(minAsteroidAngularVelocity, maxAsteroidAngularVelocity) *
                                   angularVelocityMultiplier;
                body->SetAngularVelocity(Vector3(a, b, c) * spin);
            } else {
                w.log().Warning(
                    "AsteroidField is set to spawn rigidbody asterodids but one or more asteroid prefabs do "
                    "not "
                    "have rigidbody component attached.");
            }
        } else {
            // Here Asteroid moves the transform itself in its OnUpdate, so the template's body is
            // removed to keep physics from moving it as well.
            if (body) w.Destroy(body);
            if (asteroid) {
                // This branch takes eight draws, the body branch five. Without an Asteroid
                // component none are taken and the object stays still.
                asteroid->rotationSpeed = random.Range(minAsteroidRotationSpeed, maxAsteroidRotationSpeed) *
                                          rotationSpeedMultiplier;
                const float a = random.Range(0.0f, 1.0f);
                const float b = random.Range(0.0f, 1.0f);
                const float c = random.Range(0.0f, 1.0f);
                asteroid->rotationalAxis = Vector3(a, b, c);
                asteroid->driftSpeed =
                    random.Range(minAsteroidDriftSpeed, maxAsteroidDriftSpeed) * driftSpeedMultiplier;
                const float d = random.Range(0.0f, 1.0f);
                const float e = random.Range(0.0f, 1.0f);
                const float f = random.Range(0.0f, 1.0f);
                // Not normalised, so the real drift speed is driftSpeed times the length of this
                // vector; (0.6, 0, 0.8) has length 1 and leaves it unchanged.
                asteroid->driftAxis = Vector3(d, e, f);
            }
        }
    }
}

// Drops destroyed asteroids, moves strays back and refills the list. Distances are measured from
// the field's current position, so a moving field carries its sphere along and strays reappear
// around the new centre.
void AsteroidField::OnUpdate() {
    engine::Random& random = world().random();
    const Vector3 centre = _transform->position();
    // From the last entry down: removals do not disturb the entries still to visit, and asteroids
    // appended by a refill are not visited in this pass.
    for (size_t i = _asteroidsTransforms.size(); i-- > 0;) {
        engine::Transform* t = _asteroidsTransforms[i].get();
        if (!t) {
            _asteroidsTransforms.erase(_asteroidsTransforms.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (respawnIfOutOfRange && Vector3::Distance(t->position(), centre) > range) {
            // The asteroid is reused: position, scale and orientation are drawn anew, while
            // material, meshes and speed settings stay. A distanceSpawn below 1 puts it back
            // inside the range; above 1 it would be moved again every frame.
            t->SetPosition(centre + random.OnUnitSphere() * _distanceToSpawn);
            const float s = DrawScale(random);
            t->SetLocalScale(Vector3(s, s, s));
            t->SetRotation(DrawOrientation(random));
        }
        // Checked after each entry, so a removal is made good at once. If entry 40 of 100 is gone,
        // erasing leaves 99, the replacement goes to index 99 and the pass continues at 39.
        if (respawnDestroyedAsteroids && static_cast<int32_t>(_asteroidsTransforms.size()) < maxAsteroids)
            SpawnAsteroids(true);
    }
}

void AsteroidField::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("polyCount", polyCount, "Mesh level given to each spawned asteroid's drawn mesh");
    f("polyCountCollider", polyCountCollider, "Mesh level given to each spawned asteroid's mesh collider");
    f("prefabAsteroids", prefabAsteroids, "Asteroid templates; one is picked at random per spawn");
    f("materialVeryCommon", materialVeryCommon,
      "Materials picked about half of the time; at least one is needed");
    f("materialCommon", materialCommon, "Materials picked about 30% of the time");
    f("materialRare", materialRare, "Materials picked about 15% of the time");
    f("materialVeryRare", materialVeryRare, "Materials picked about 5% of the time");
    f("range", range, "Radius of the field, m");
    f("maxAsteroids", maxAsteroids, {0, kMaxAsteroids}, "Asteroids the field keeps");
    f("respawnDestroyedAsteroids", respawnDestroyedAsteroids, "Replaces destroyed asteroids");
    f("respawnIfOutOfRange", respawnIfOutOfRange, "Moves asteroids beyond range back to the spawn sphere");
    f("distanceSpawn", distanceSpawn, "Radius where recycled asteroids reappear, as a fraction of range");
    f("minAsteroidScale", minAsteroidScale, "Smallest scale drawn for an asteroid");
    f("maxAsteroidScale", maxAsteroidScale, "Largest scale drawn for an asteroid");
    f("scaleMultiplier", scaleMultiplier, "Multiplies every drawn scale");
    f("asteroidFieldOriginTransform", asteroidFieldOriginTransform,
      "Centre of the field; unset: the field's own transform");
    f("distanceFade", distanceFade,
      "Fade start as a fraction of the visibility range, given to the asteroids on enable");
    f("fadeAsteroids", fadeAsteroids, "Whether the asteroids fade with distance, given on enable");
    f("fadeAsteroidsFalloffExponent", fadeAsteroidsFalloffExponent,
      "Exponent of the asteroids' fade curve, given on enable");
    f("scaleAsteroids", scaleAsteroids, "Kept for content; not used");
    f("scaleAsteroidsFalloffExponent", scaleAsteroidsFalloffExponent, "Kept for content; not used");
    // Read at spawn only, so switching it leaves existing asteroids as they are.
    f("isRigidbody", isRigidbody,
      "Asteroids are physics bodies (velocity, spin) instead of kinematic spinners");
    f("minAsteroidRotationSpeed", minAsteroidRotationSpeed,
      "Slowest spin drawn for a kinematic asteroid, degrees per second");
    f("maxAsteroidRotationSpeed", maxAsteroidRotationSpeed,
      "Fastest spin drawn for a kinematic asteroid, degrees per second");
    f("rotationSpeedMultiplier", rotationSpeedMultiplier, "Multiplies every drawn spin");
    f("minAsteroidDriftSpeed", minAsteroidDriftSpeed, "Slowest drift drawn for a kinematic asteroid, m/s");
    f("maxAsteroidDriftSpeed", maxAsteroidDriftSpeed, "Fastest drift drawn for a kinematic asteroid, m/s");
    f("driftSpeedMultiplier", driftSpeedMultiplier, "Multiplies every drawn drift");
    f("mass", mass, "Body mass per unit of scale, kg (with isRigidbody)");
    f("minAsteroidAngularVelocity", minAsteroidAngularVelocity,
      "Slowest spin drawn for a body, radians per second");
    f("maxAsteroidAngularVelocity", maxAsteroidAngularVelocity,
      "Fastest spin drawn for a body, radians per second");
    f("angularVelocityMultiplier", angularVelocityMultiplier, "Multiplies every drawn body spin");
    f("minAsteroidVelocity", minAsteroidVelocity,
      "Slowest speed drawn for a body, along its forward axis, m/s");
    f("maxAsteroidVelocity", maxAsteroidVelocity, "Fastest speed drawn for a body, m/s");
    f("velocityMultiplier", velocityMultiplier, "Multiplies every drawn body speed");
}

}  // namespace Vantrel::Kosmara
