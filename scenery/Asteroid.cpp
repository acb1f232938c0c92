// Asteroid: mesh levels, its own material and shader, the fade origin, spin and drift.
#include "scenery/Asteroid.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "scenery/AsteroidFadeOrigin.h"

namespace Vantrel::Kosmara {

// Stores the requested level first, then copies the mesh reference from that level's holder to the
// drawn holder or the collider. The two levels are independent, and a missing component leaves
// just the stored value changed.
void Asteroid::SetPolyCount(PolyCount _newPolyCount, bool _collider) {
    if (_collider)
        polyCountCollider = _newPolyCount;
    else
        polyCount = _newPolyCount;
    // Stays null for a value outside the enumeration, which then takes the same early return as an
    // unset holder.
    const engine::Ref<engine::MeshHolder>* source = nullptr;
    switch (_newPolyCount) {
        case PolyCount::HIGH:
            source = &meshHighPoly;
            break;
        case PolyCount::MEDIUM:
            source = &meshMediumPoly;
            break;
        case PolyCount::LOW:
            source = &meshLowPoly;
            break;
    }
    engine::MeshHolder* level = source ? source->get() : nullptr;
    if (!level) return;  // a template without that level keeps its mesh
    const engine::Ref<engine::Mesh> mesh = level->sharedMesh;
    if (_collider) {
        if (auto* collider = GetComponent<engine::MeshCollider>()) collider->sharedMesh = mesh;
    } else if (auto* holder = GetComponent<engine::MeshHolder>()) {
        holder->sharedMesh = mesh;
    }
}

// Applies the stored drawn level only; the collider's level changes when a caller asks for it, as
// AsteroidField does at spawn. Shader and fade values are also set here once, so later changes to
// those fields do not reach the material.
void Asteroid::OnStart() {
    // Kept for OnUpdate, which does nothing while this reference is empty.
    _transform = transform();
    SetPolyCount(polyCount, false);
    engine::World& w = world();
    if (auto* renderer = GetComponent<engine::Renderer>()) _material = renderer->material();
    if (!_material) return;  // nothing drawn, nothing to fade
    engine::Material& m = *_material;
    if (!fadeAsteroids) {
        m.SetShader(engine::Shader::Find(w, "Nebrix/NX_Asteroid"));
        return;
    }
    m.SetShader(engine::Shader::Find(w, "Nebrix/NX_AsteroidFade"));
    m.SetFloat("_FadeFalloffExp", fadeAsteroidsFalloffExponent);
    // With the defaults the inner radius is 0.7 * 20000 = 14000 and the outer one 20000.
    m.SetFloat("_InnerRadius", distanceFade * visibilityRange);
    m.SetFloat("_OuterRadius", visibilityRange);
    // Adding is immediate, so the first fading asteroid makes the origin and the others find it.
    if (!w.FindFirst<AsteroidFadeOrigin>()) {
        // Without a main camera no origin is made, and the next fading asteroid to start tries
        // again.
        if (engine::Camera* main = engine::Camera::main(w)) main->object().AddComponent<AsteroidFadeOrigin>();
    }
}

void Asteroid::OnUpdate() {
    engine::Transform* t = _transform.get();
    if (!t) return;
    const float dt = world().time().delta();
    // Both moves are scaled by the frame time, so speed does not depend on the frame rate. At
    // speed 10 the axis (0.5, 1, 0) asks for 5 degrees per second about x and 10 about y.
    t->Rotate(rotationalAxis * (rotationSpeed * dt), engine::Space::Self);
    // World space keeps the course straight; in the asteroid's own space the spin would bend it.
    t->Translate(driftAxis * (driftSpeed * dt), engine::Space::World);
}

void Asteroid::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("polyCount", polyCount, "Mesh level drawn, taken from the holder of that level");
    f("polyCountCollider", polyCountCollider, "Mesh level of the mesh collider");
    f("meshLowPoly", meshLowPoly, "Holder of the low-poly mesh");
    f("meshMediumPoly", meshMediumPoly, "Holder of the medium-poly mesh");
    f("meshHighPoly", meshHighPoly, "Holder of the high-poly mesh");
    f("rotationSpeed", rotationSpeed, "Spin, degrees per second");
    f("rotationalAxis", rotationalAxis,
      "Spin axis in its own space; not normalised, so it scales the spin per axis");
    f("driftSpeed", driftSpeed, "Drift speed, m/s");
    f("driftAxis", driftAxis, "Drift direction in world space; not normalised");
    // This and the other fade values below are read in OnStart only.
    f("visibilityRange", visibilityRange, "Outer fade radius, m (the fade shader's \"_OuterRadius\")");
    f("distanceFade", distanceFade, "Inner fade radius as a fraction of visibilityRange");
    f("fadeAsteroids", fadeAsteroids,
      "Draws with the fading shader between the two radii; false: never faded");
    f("fadeAsteroidsFalloffExponent", fadeAsteroidsFalloffExponent, "Exponent of the fade curve");
}

}  // namespace Vantrel::Kosmara
