// The settings screen's control sensitivities.
#include "game/SensivitySave.h"

#include "engine/settings/Settings.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiToggle.h"

void SensivitySave::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("HorizontalSensivity", HorizontalSensivity, "Slider that shows and saves \"HorizontalSensivity\"");
    f("VerticalSensivity", VerticalSensivity, "Slider that shows and saves \"VerticalSensivity\"");
    f("toggle", toggle, "Toggle that shows and saves \"JoystickReverse\"");
}

void SensivitySave::ShowSensivity(engine::UiSlider& slider, const char* key, float stored) {
    if (stored != 0) {
        slider.SetValue(stored);
        return;
    }
    // First start (or a stored 0): the default, as far as the slider's range allows, becomes the value.
    slider.SetValue(kDefaultSensivity);
    world().settings().SetFloat(key, slider.value);
}

void SensivitySave::OnStart() {
    // All three are read before any control moves: moving one fires its bound save. A NaN or infinite
    // value reads as unset, so the screen puts the default back.
    const engine::Settings& settings = world().settings();
    const float horizontal = settings.GetFiniteFloat(kHorizontalKey);
    const float vertical = settings.GetFiniteFloat(kVerticalKey);
    const int reverse = settings.GetInt(kReverseKey);
    ShowSensivity(*HorizontalSensivity, kHorizontalKey, horizontal);
    ShowSensivity(*VerticalSensivity, kVerticalKey, vertical);
    toggle->SetIsOn(reverse != 0);
}

void SensivitySave::SaveHorizontalValue() {
    world().settings().SetFloat(kHorizontalKey, HorizontalSensivity->value);
}

void SensivitySave::SaveVerticalValue() {
    world().settings().SetFloat(kVerticalKey, VerticalSensivity->value);
}

void SensivitySave::SaveJoystickReverse() {
    world().settings().SetInt(kReverseKey, toggle->isOn ? 1 : 0);
}
