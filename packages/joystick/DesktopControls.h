// DesktopControls: a world's desktop bindings at work. The on-screen controls ask it, in their own
// update, how far keys and a gamepad deflect them or whether they hold them pressed, so a key press
// reaches the game through the very stick axes and button calls a touch does (and so does a key of an
// input script). The left mouse button presses a bound button only when it goes down outside every
// on-screen control and every UI control; dragging a stick with the mouse stays the stick's own.
//
// The bindings come from content/settings/controls.json on first use (errors go to the log, once).
// It also tells which kind of input was used last (pointer, or keys and pad), so the controls can hide
// while they are not touched, and reports the front end's commands ("pause").
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"
#include "packages/joystick/ControlBindings.h"

namespace engine {
class World;
}

namespace joystick {

class DesktopControls final : public engine::WorldSystem {
public:
    enum class Device { Pointer, KeysOrPad };

    explicit DesktopControls(engine::World& world);

    // How far the bindings push the stick named `control`: x right, y up, inside the unit circle.
    engine::Vector2 StickValue(std::string_view control);
    // Whether a bound input holds the button named `control`.
    bool ButtonHeld(std::string_view control);
    // Whether an input of `command` went down in this frame.
    bool CommandDown(std::string_view command);
    Device lastDevice();

    const ControlBindings& bindings() const { return bindings_; }
    void SetBindings(ControlBindings b) {
        bindings_ = std::move(b);
        activeFrame_ = UINT64_MAX;
    }

    static DesktopControls& Of(engine::World& world);

private:
    // Once per frame: the mouse buttons' latches and the last device.
    void Update();
    bool Held(const ControlBinding& b) const;
    // Whether any bound input is down in this frame (worked out once a frame): while none is, no stick
    // is pushed and no button held, and the controls asking need not walk the bindings.
    bool AnyBoundInput();
    // Whether the pointer at `p` lies on an on-screen or UI control.
    bool OverControl(engine::Vector2 p) const;

    engine::World& world_;
    ControlBindings bindings_;
    uint64_t frame_ = UINT64_MAX;
    uint64_t activeFrame_ = UINT64_MAX;
    bool active_ = false;
    std::array<bool, 3> mouseLatched_{};
    Device last_ = Device::Pointer;
};

}  // namespace joystick
