// UiSlider: a value between minValue and maxValue, set by code or by pressing and dragging the
// primary pointer along the rectangle (left is minValue). Every change of the value fires
// onValueChanged with the new value ("$value" is a float).
#pragma once

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiSlider : public UiControl {
    KOSMARA_COMPONENT(UiSlider, UiControl)

    float minValue = 0;
    float maxValue = 1;
    // Read it freely; change it with SetValue so it is clamped and the event fires.
    float value = 0;
    bool wholeNumbers = false;
    UiEvent onValueChanged;

    // Clamps to the range (and rounds with wholeNumbers); fires onValueChanged when the value changes.
    // NaN is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // Changes the range; the value is clamped into it, firing onValueChanged if that moves it.
    void SetRange(float min, float max);

protected:
    // An authored value outside the range is clamped, quietly, when the slider is enabled.
    void OnEnable() override { value = Clamped(value); }

public:
    void PointerDown(Vector2 p) override { SetValue(FromPointer(p)); }
    void PointerDrag(Vector2 p) override { SetValue(FromPointer(p)); }
    void Draw(Gui& gui) override;
    void ValidateBindings(std::vector<std::string>& problems) const override {
        onValueChanged.Validate(Where("onValueChanged"), problems);
    }

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("minValue", minValue, "The value at the left end of the rectangle");
        f("maxValue", maxValue, "The value at the right end of the rectangle");
        f("value", value, "Starting value, clamped into minValue..maxValue when the slider is enabled");
        f("wholeNumbers", wholeNumbers, "Rounds the value to whole numbers");
        f("onValueChanged", onValueChanged.calls,
          "Calls made on every change of the value (\"$value\" is the new float)");
    }

private:
    float Clamped(float v) const;
    float FromPointer(Vector2 p) const;
};

}  // namespace engine
