// UiToggle: an on/off switch, flipped by a click of the primary pointer or set by code. Every change
// fires onValueChanged with the new state ("$value" is a bool).
#pragma once
#include <string>

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiToggle : public UiControl {
    KOSMARA_COMPONENT(UiToggle, UiControl)

    // Read it freely; change it with SetIsOn so the event fires.
    bool isOn = false;
    std::string text;
    UiEvent onValueChanged;

    // Fires onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn = on; }
    // A click as a user makes it; does nothing when the toggle cannot receive the pointer.
    void Click() {
        if (receivesPointer()) SetIsOn(!isOn);
    }

    void PointerUp(Vector2, bool over) override {
        if (over) SetIsOn(!isOn);
    }
    void Draw(Gui& gui) override;
    void ValidateBindings(std::vector<std::string>& problems) const override {
        onValueChanged.Validate(Where("onValueChanged"), problems);
    }

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("isOn", isOn, "Starting state of the switch");
        f("text", text, "Label drawn beside the switch");
        f("onValueChanged", onValueChanged.calls,
          "Calls made on every change of the state (\"$value\" is the new bool)");
    }
};

}  // namespace engine
