// UI toggle.
#include "engine/ui/UiToggle.h"

#include "engine/gui/Gui.h"

namespace engine {

// Fires onValueChanged only on a real change, with isOn already updated when handlers run, and
// draws by recording one command in the skin's toggle style.
void UiToggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    onValueChanged.Invoke(*this, "onValueChanged", isOn);
}

void UiToggle::Draw(Gui& gui) {
    DrawCommand c;
    c.kind = DrawKind::UiToggle;
    c.rect = rect;
    c.text = text;
    c.style = gui.skin().toggle;
    c.on = isOn;
    c.source = id();
    gui.Record(std::move(c));
}

}  // namespace engine
