// One asteroid of a field: picks which of its three meshes is drawn (and used for its mesh collider),
// sets up its own material with the plain or the fading asteroid shader before its first frame, and
// spins and drifts each frame. The first fading asteroid puts an AsteroidFadeOrigin on the main camera.
#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/render/Material.h"

namespace engine {
class MeshHolder;
}

namespace Vantrel::Kosmara {

class Asteroid : public engine::Behaviour {
    KOSMARA_COMPONENT(Asteroid, engine::Behaviour)

    enum class PolyCount : int32_t { HIGH = 0, MEDIUM = 1, LOW = 2 };

    PolyCount polyCount = PolyCount::HIGH;         // the drawn mesh
    PolyCount polyCountCollider = PolyCount::LOW;  // the mesh collider's mesh
    engine::Ref<engine::MeshHolder> meshLowPoly;
    engine::Ref<engine::MeshHolder> meshMediumPoly;
    engine::Ref<engine::MeshHolder> meshHighPoly;
    float rotationSpeed = 0;                  // degrees per second
    engine::Vector3 rotationalAxis{0, 1, 0};  // not normalised: scales the spin per axis
    float driftSpeed = 0;                     // world units per second
    engine::Vector3 driftAxis{0, 1, 0};       // world space, not normalised
    float visibilityRange = 20000;            // outer fade radius
    float distanceFade = 0.7f;                // inner fade radius as a fraction of visibilityRange
    bool fadeAsteroids = true;
    float fadeAsteroidsFalloffExponent = 1;

    void SetPolyCount(PolyCount _newPolyCount) { SetPolyCount(_newPolyCount, false); }
    // The visible mesh (or, with _collider, the mesh collider's) from the holder of that level. A value
    // outside the enumeration is stored and changes no mesh.
    void SetPolyCount(PolyCount _newPolyCount, bool _collider);

protected:
    // The mesh level and the material with its shader and fade radii.
    void OnStart() override;
    // Spin about its own axes, drift in world space.
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

    engine::Material* material() const { return _material.get(); }

private:
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Material> _material;
};

}  // namespace Vantrel::Kosmara

KOSMARA_ENUM(Vantrel::Kosmara::Asteroid::PolyCount, {"HIGH", Vantrel::Kosmara::Asteroid::PolyCount::HIGH},
             {"MEDIUM", Vantrel::Kosmara::Asteroid::PolyCount::MEDIUM},
             {"LOW", Vantrel::Kosmara::Asteroid::PolyCount::LOW})
