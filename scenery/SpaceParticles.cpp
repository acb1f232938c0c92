// Dust and fog field: the first emission, and the per-frame re-spawn, warp push and fade.
#include "scenery/SpaceParticles.h"

namespace Vantrel::Kosmara {

using engine::Vector3;

void SpaceParticles::OnStart() {
    _transform = &transform();
    _particleSystem = GetComponent<engine::ParticleSystem>();
    // With the defaults the radii are 200 * 0.95 = 190 and 200 * 0.5 = 100. They are worked out
    // once, so later changes to the fractions do not reach OnUpdate, which does read range itself
    // each frame.
    _distanceToSpawn = range * distanceSpawn;
    _distanceToFade = range * distanceFade;
    // A push set before OnStart is dropped here.
    _warpParticles = Vector3::zero();
    engine::ParticleSystem* ps = _particleSystem.get();
    if (!ps) {
        world().log().Error(
            "This script must be attached to a GameObject with a particle system. It is strongly recommended "
            "that you use the SpaceParticles or SpaceFog prefab which have suitable particle systems)");
        // The reference stays empty, so OnUpdate returns at its first test and the error is logged
        // just once.
        return;
    }
    // One at a time, each with the system's own start settings; the component never emits again.
    for (int32_t i = 0; i < maxParticles; ++i)
        ps->Emit(1);
}

void SpaceParticles::OnUpdate() {
    engine::ParticleSystem* ps = _particleSystem.get();
    engine::Transform* centreTransform = _transform.get();
    if (!ps || !centreTransform) return;
    // Only the first n entries belong to this frame, so the loop and the write-back both stop at
    // n.
    const int n = ps->GetParticles(_particles);
    const Vector3 centre = centreTransform->position();
    engine::Random& random = world().random();
    const float fadeSpan = _distanceToSpawn - _distanceToFade;
    for (int i = 0; i < n; ++i) {
        engine::Particle& p = _particles[static_cast<size_t>(i)];
        float d = Vector3::Distance(p.position, centre);
        // The test uses range, not the smaller spawn radius. The gap, 190 to 200 by default, keeps
        // a particle just put back from being moved again at once.
        if (d > range) {
            p.position = centre + random.OnUnitSphere() * _distanceToSpawn;
            // Measured again so that the fade below sees the new place. At the spawn radius alpha
            // is about 0, so the particle comes back unseen and brightens as it drifts inward.
            d = Vector3::Distance(p.position, centre);
            // Drawn into locals because C++ leaves the evaluation order of function arguments
            // open; this way x, y and z take their random numbers in a fixed order.
            const float a = random.Range(minParticleDriftSpeed, maxParticleDriftSpeed);
            const float b = random.Range(minParticleDriftSpeed, maxParticleDriftSpeed);
            const float c = random.Range(minParticleDriftSpeed, maxParticleDriftSpeed);
            p.velocity =
                Vector3(a * driftSpeedMultiplier, b * driftSpeedMultiplier, c * driftSpeedMultiplier);
            p.startSize = random.Range(minParticleSize, maxParticleSize) * sizeMultiplier;
        }
        // Re-spawned particles are pushed too. One that ends up beyond range is caught by the next
        // frame's distance test.
        p.position += _warpParticles;
        // With the defaults alpha is 1 up to 100, 1 - 45 / 90 = 0.5 at 145, and 0 from 190
        // outward. When fading is switched off, particles keep the alpha last written.
        if (fadeParticles) {
            // The distance before this frame's warp push.
            const float alpha =
                d <= _distanceToFade ? 1.0f : engine::Mathf::Clamp01(1.0f - (d - _distanceToFade) / fadeSpan);
            p.startColor.a = engine::Color32::ToByte(alpha);
        }
    }
    // The edits above were made to the local batch and reach the system only here.
    ps->SetParticles(_particles.data(), n);
}

void SpaceParticles::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("maxParticles", maxParticles, {0, kMaxParticles}, "Dust particles in the field");
    f("range", range, "Radius of the field round its object, m; particles beyond it re-spawn");
    f("distanceSpawn", distanceSpawn, "Re-spawn radius as a fraction of range");
    f("minParticleSize", minParticleSize, "Smallest particle size drawn, m");
    f("maxParticleSize", maxParticleSize, "Largest particle size drawn, m");
    f("sizeMultiplier", sizeMultiplier, "Multiplies every drawn size");
    f("minParticleDriftSpeed", minParticleDriftSpeed, "Slowest drift drawn, m/s");
    f("maxParticleDriftSpeed", maxParticleDriftSpeed, "Fastest drift drawn, m/s");
    f("driftSpeedMultiplier", driftSpeedMultiplier, "Multiplies every drawn drift");
    f("fadeParticles", fadeParticles, "Fades particles toward the edge of the field");
    f("distanceFade", distanceFade, "Distance where fading starts, as a fraction of range");
}

}  // namespace Vantrel::Kosmara
