// The settings screen's control sensitivities: shows the stored values on two sliders and a toggle
// and writes every change back to the settings store, where the flight model reads them.
#pragma once
#include "engine/Engine.h"

namespace engine {
class UiSlider;
class UiToggle;
}  // namespace engine

// "Sensivity" is spelt so in content and saved settings, here and in the keys below.
class SensivitySave : public engine::Behaviour {
    KOSMARA_COMPONENT(SensivitySave, engine::Behaviour)

    engine::Ref<engine::UiSlider> HorizontalSensivity;
    engine::Ref<engine::UiSlider> VerticalSensivity;
    engine::Ref<engine::UiToggle> toggle;

    // Settings-store keys, shared with the flight model.
    static constexpr const char* kHorizontalKey = "HorizontalSensivity";
    static constexpr const char* kVerticalKey = "VerticalSensivity";
    static constexpr const char* kReverseKey = "JoystickReverse";
    // A stored 0 counts as never set: the slider starts here and this value is stored.
    static constexpr float kDefaultSensivity = 0.5f;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;

public:
    // Bound to the controls' value-changed events.
    void SaveHorizontalValue();
    void SaveVerticalValue();
    void SaveJoystickReverse();

private:
    void ShowSensivity(engine::UiSlider& slider, const char* key, float stored);
};
