// Laser light flash: the jump to full intensity and the per-frame fade.
#include "weapons/LaserLight.h"

#include <cmath>

#include "engine/render/Light.h"

namespace {
constexpr float kFlashIntensity = 4.0f;
// Scales the fade: at 60 frames per second a frame takes off 60 * 16 * 0.001 = 0.96, so an
// intensity of 4 is used up in the fifth frame.
constexpr float kFadeScale = 0.001f;
constexpr float kRemoveAfterSeconds = 2.0f;
}  // namespace

// Needs a Light on the same object. The intensity is set before it is read back, so lightInt
// becomes 4 * |4| = 16 whatever the light or the field held before.
void LaserLight::OnStart() {
    laserHit = true;
    Component = GetComponent<engine::Light>();
    engine::Light& light = *Component;
    light.intensity = kFlashIntensity;
    const float i = light.intensity;
    lightInt = i * std::fabs(i);
}

void LaserLight::OnUpdate() {
    if (!laserHit) return;
    engine::Light& light = *Component;
    const float dt = world().time().delta();
    // The check keeps a frame without game time from dividing by zero.
    if (dt > 0) light.intensity += (-1.0f / dt) * lightInt * kFadeScale;
    if (light.intensity <= 0 && !removalRequested_) {
        removalRequested_ = true;
        world().Destroy(&object(), kRemoveAfterSeconds);
    }
}

void LaserLight::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("lightInt", lightInt, "Set on start: the flash intensity squared, with its sign; drives the fade");
}
