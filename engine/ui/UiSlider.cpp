// UI slider.
#include "engine/ui/UiSlider.h"

#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/math/Mathf.h"

namespace engine {

// Clamps and rounds the slider's value and fires onValueChanged through SetValue, which the
// pointer, normalized and range setters all use. minValue may exceed maxValue: Clamped sorts the
// two, while the position mapping keeps their direction.
float UiSlider::Clamped(float v) const {
    const float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = Mathf::Round(v);
    return v;
}

void UiSlider::SetValue(float v) {
    if (std::isnan(v)) return;
    const float next = Clamped(v);
    // Compared after clamping and rounding, so with wholeNumbers a drag from 2.1 to 2.3 fires
    // nothing.
    if (next == value) return;
    value = next;
    onValueChanged.Invoke(*this, "onValueChanged", value);
}

void UiSlider::SetValueWithoutNotify(float v) {
    if (!std::isnan(v)) value = Clamped(v);
}

float UiSlider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void UiSlider::SetNormalizedValue(float t) {
    SetValue(minValue + Mathf::Clamp01(t) * (maxValue - minValue));
}

void UiSlider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    SetValue(value);
}

float UiSlider::FromPointer(Vector2 p) const {
    // With x 100, width 200 and a range of 0 to 10, a pointer at 150 gives t 0.25 and the value
    // 2.5.
    const float t = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    return minValue + Mathf::Clamp01(t) * (maxValue - minValue);
}

void UiSlider::Draw(Gui& gui) {
    DrawCommand c;
    c.kind = DrawKind::UiSlider;
    c.rect = rect;
    c.value = value;
    c.source = id();
    gui.Record(std::move(c));
}

}  // namespace engine
