// Registration of the ui folder's component types and the methods bindings and the runner call.
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& r) {
    r.Register<UiButton>("UiButton").Method("Click", &UiButton::Click);
    r.Register<UiSlider>("UiSlider").Method("SetValue", &UiSlider::SetValue);
    r.Register<UiToggle>("UiToggle").Method("SetIsOn", &UiToggle::SetIsOn).Method("Click", &UiToggle::Click);
    r.Register<UiText>("UiText").Method("SetText", &UiText::SetText);
    r.Register<UiElement>("UiElement");
}

}  // namespace engine
