// UiButton: a clickable rectangle. A press and release of the primary pointer on it fire onPointerDown,
// onPointerUp and onClick (onClick only when the release is over the button).
#pragma once
#include <string>

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiButton : public UiControl {
    KOSMARA_COMPONENT(UiButton, UiControl)

    std::string text;
    UiEvent onClick;
    UiEvent onPointerDown;  // e.g. start firing while held
    UiEvent onPointerUp;

    // A click as a user makes it (down, up, click), for the runner and tests; does nothing when the
    // button cannot receive the pointer (inactive, disabled or not interactable).
    void Click();

    void PointerDown(Vector2) override { onPointerDown.Invoke(*this, "onPointerDown"); }
    void PointerUp(Vector2, bool over) override;
    void Draw(Gui& gui) override;
    void ValidateBindings(std::vector<std::string>& problems) const override;

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("text", text, "Label drawn on the button");
        f("onClick", onClick.calls, "Calls made when a press is released over the button");
        f("onPointerDown", onPointerDown.calls,
          "Calls made when the button is pressed (e.g. start firing while held)");
        f("onPointerUp", onPointerUp.calls, "Calls made when the press is released, over the button or not");
    }
};

}  // namespace engine
