// Laser impact: the light's set-up and its fade with the impact's particles.
#include "scenery/LaserImpact.h"

#include "engine/render/ParticleSystem.h"

namespace Vantrel::Kosmara {

// Caches a child light at creation and schedules the effect's removal whether or not one was
// found; each update then sets the light's intensity from the particle count.
void LaserImpact::OnCreate() {
    if (engine::Light* l = GetComponentInChildren<engine::Light>()) {
        _cacheLight = l;
        l->intensity = 1;
        l->transform().Translate(engine::Vector3(0, 5, 0), engine::Space::Self);
    } else {
        world().log().Warning("Missing required child light. Impact light effect won't be visible");
    }
    world().Destroy(&object(), 1.0f);
}

void LaserImpact::OnUpdate() {
    engine::Light* l = _cacheLight.get();
    if (!l) return;
    // Without a particle system here the light keeps the intensity of 1 set at creation.
    if (auto* particles = GetComponent<engine::ParticleSystem>())
        l->intensity = static_cast<float>(particles->particleCount()) / 50.0f;
}

}  // namespace Vantrel::Kosmara
