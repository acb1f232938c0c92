// UI button.
#include "engine/ui/UiButton.h"

#include "engine/gui/Gui.h"

namespace engine {

// Fires the button's release and click events, replays a whole press for a scripted click, and
// records one draw command per repaint.
void UiButton::Click() {
    if (!receivesPointer()) return;
    const Ref<UiButton> self(*this);
    PointerDown(rect.center());
    if (self) PointerUp(rect.center(), true);
}

void UiButton::PointerUp(Vector2, bool over) {
    // A call bound to onPointerUp may destroy this button, so the Ref is taken beforehand and
    // tested before onClick, a member, is touched.
    const Ref<UiButton> self(*this);
    onPointerUp.Invoke(*this, "onPointerUp");
    if (over && self) onClick.Invoke(*this, "onClick");
}

void UiButton::Draw(Gui& gui) {
    DrawCommand c;
    c.kind = DrawKind::UiButton;
    c.rect = rect;
    c.text = text;
    c.style = gui.skin().button;
    c.on = hovered();
    c.held = held();
    c.source = id();
    gui.Record(std::move(c));
}

void UiButton::ValidateBindings(std::vector<std::string>& problems) const {
    onClick.Validate(Where("onClick"), problems);
    onPointerDown.Validate(Where("onPointerDown"), problems);
    onPointerUp.Validate(Where("onPointerUp"), problems);
}

}  // namespace engine
