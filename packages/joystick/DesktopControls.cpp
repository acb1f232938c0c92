// Evaluating the desktop bindings against the input service, once per frame for the mouse latches.
#include "packages/joystick/DesktopControls.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/UiCanvas.h"
#include "engine/input/Input.h"
#include "engine/ui/UiControl.h"
#include "packages/joystick/TouchButton.h"
#include "packages/joystick/TouchJoystick.h"

namespace joystick {

using engine::Vector2;

// Turns keys, mouse buttons and a gamepad into stick deflections, button holds and commands for
// one world. StickValue, ButtonHeld, CommandDown and lastDevice all run Update first, which
// refreshes the mouse latches and the last device once per frame number. StickValue and ButtonHeld
// reach it through AnyBoundInput, whose answer is also kept for the frame and lets them return
// early. A mouse press is latched only in the frame it goes down, so one of these queries has to
// run in that frame.
DesktopControls::DesktopControls(engine::World& world) : world_(world) {
    std::vector<engine::ContentError> errors;
    bindings_ = ControlBindings::Load(world.resources().contentRoot().string(), errors);
    for (const engine::ContentError& e : errors)
        world_.log().Error("Desktop controls: " + e.ToString());
}

DesktopControls& DesktopControls::Of(engine::World& world) {
    return world.System<DesktopControls>();
}

// Areas and rects are in canvas pixels, so the screen point is converted once before the tests.
// Disabled controls and UI controls that take no pointer do not count.
bool DesktopControls::OverControl(Vector2 p) const {
    bool over = false;
    const Vector2 c = engine::UiCanvas::For(world_.screen()).ToCanvas(p);
    world_.ForEachOfType(TouchJoystick::StaticType(), false, [&](engine::Component* x) {
        auto* s = static_cast<TouchJoystick*>(x);
        over = over || (s->isActiveAndEnabled() && s->area.Contains(c));
    });
    world_.ForEachOfType(TouchButton::StaticType(), false, [&](engine::Component* x) {
        auto* b = static_cast<TouchButton*>(x);
        over = over || (b->isActiveAndEnabled() && b->area.Contains(c));
    });
    world_.ForEachOfType(engine::UiControl::StaticType(), false, [&](engine::Component* x) {
        auto* u = static_cast<engine::UiControl*>(x);
        over = over || (u->receivesPointer() && u->rect.Contains(c));
    });
    return over;
}

void DesktopControls::Update() {
    const uint64_t frame = world_.time().frameCount();
    // Several controls ask in the same frame and the first call does the work. frame_ starts at
    // UINT64_MAX, so frame 0 is not mistaken for one already done.
    if (frame == frame_) return;
    frame_ = frame;
    const engine::Input& in = world_.input();
    for (int m = 0; m < 3; ++m) {
        // Where the press began decides for the whole hold: begun on a control it stays unlatched
        // when dragged off, begun outside it stays latched when dragged over one.
        if (!in.GetMouseButton(m))
            mouseLatched_[m] = false;
        else if (in.GetMouseButtonDown(m))
            mouseLatched_[m] = !OverControl(in.mousePosition());
    }
    // The last matching event wins, so a key press followed by a mouse move in one frame leaves
    // Pointer.
    for (const engine::InputEvent& e : in.frameEvents()) {
        switch (e.kind) {
            case engine::InputEventKind::PointerPress:
            case engine::InputEventKind::PointerMoveTo:
            case engine::InputEventKind::PointerMoveBy:
            case engine::InputEventKind::TouchBegin:
                last_ = Device::Pointer;
                break;
            case engine::InputEventKind::KeyPress:
            case engine::InputEventKind::GamepadPress:
                last_ = Device::KeysOrPad;
                break;
            case engine::InputEventKind::GamepadAxisSet:
                // Readings inside the dead zone must not hide the on-screen controls: at 0.2 a
                // reading of 0.1 is ignored, while -0.5 counts.
                if (std::abs(e.value) > bindings_.gamepadDeadZone) last_ = Device::KeysOrPad;
                break;
            default:
                break;
        }
    }
}

bool DesktopControls::Held(const ControlBinding& b) const {
    const engine::Input& in = world_.input();
    for (engine::Key k : b.keys)
        if (in.GetKey(k)) return true;
    for (int m : b.mouseButtons)
        if (m >= 0 && m < 3 && mouseLatched_[static_cast<size_t>(m)]) return true;
    for (const ControlBinding::PadInput& p : b.gamepad) {
        // An axis acts as a button from half its travel: with sign -1 a reading of -0.6 gives 0.6
        // and holds, -0.4 does not.
        if (p.isAxis ? in.GetGamepadAxis(p.axis) * p.sign >= 0.5f : in.GetGamepadButton(p.button))
            return true;
    }
    return false;
}

bool DesktopControls::AnyBoundInput() {
    Update();
    const uint64_t frame = world_.time().frameCount();
    // SetBindings resets activeFrame_, so replaced bindings are evaluated again even within the
    // same frame.
    if (frame == activeFrame_) return active_;
    activeFrame_ = frame;
    active_ = false;
    const engine::Input& in = world_.input();
    const float dz = bindings_.gamepadDeadZone;
    for (const ControlBinding& b : bindings_.actions) {
        if (Held(b)) return active_ = true;
        // A stick past its dead zone moves a stick value without holding a button.
        for (const ControlBinding::PadInput& p : b.gamepad)
            if (p.isAxis && in.GetGamepadAxis(p.axis) * p.sign > dz) return active_ = true;
    }
    return false;
}

Vector2 DesktopControls::StickValue(std::string_view control) {
    if (!AnyBoundInput()) return Vector2();
    const engine::Input& in = world_.input();
    const float dz = bindings_.gamepadDeadZone;
    Vector2 v;
    for (const ControlBinding& b : bindings_.actions) {
        // Actions for the same stick add up, so opposite pushes of equal strength cancel.
        if (b.push == ControlBinding::Push::None || b.control != control) continue;
        // The strongest of the action's inputs: a key pushes all the way, a pad axis as far as it goes.
        float amount = 0;
        for (engine::Key k : b.keys)
            if (in.GetKey(k)) amount = 1;
        for (const ControlBinding::PadInput& p : b.gamepad) {
            if (!p.isAxis) {
                if (in.GetGamepadButton(p.button)) amount = 1;
                continue;
            }
            const float a = in.GetGamepadAxis(p.axis) * p.sign;
            // Rescaled so the push starts from 0 at the dead zone's edge: with dz 0.2 a reading of
            // 0.6 gives 0.4 / 0.8 = 0.5.
            if (a > dz) amount = std::max(amount, std::min(1.0f, (a - dz) / (1 - dz)));
        }
        switch (b.push) {
            case ControlBinding::Push::Up:
                v.y += amount;
                break;
            case ControlBinding::Push::Down:
                v.y -= amount;
                break;
            case ControlBinding::Push::Left:
                v.x -= amount;
                break;
            case ControlBinding::Push::Right:
                v.x += amount;
                break;
            case ControlBinding::Push::None:
                break;
        }
    }
    // Two actions pushing the same way can sum to 2. Limited per axis first, (1, 2) becomes (1, 1)
    // and then about (0.71, 0.71).
    v.x = std::clamp(v.x, -1.0f, 1.0f);
    v.y = std::clamp(v.y, -1.0f, 1.0f);
    // A diagonal is as far as a touch stick goes: the rim of the unit circle.
    const float mag = std::sqrt(v.x * v.x + v.y * v.y);
    if (mag > 1) v = Vector2(v.x / mag, v.y / mag);
    return v;
}

bool DesktopControls::ButtonHeld(std::string_view control) {
    if (!AnyBoundInput()) return false;
    for (const ControlBinding& b : bindings_.actions)
        if (b.push == ControlBinding::Push::None && b.control == control && Held(b)) return true;
    return false;
}

// Reports the press itself, not the hold, so a key kept down gives the command once.
bool DesktopControls::CommandDown(std::string_view command) {
    Update();
    const engine::Input& in = world_.input();
    for (const ControlBinding& b : bindings_.actions) {
        if (b.command != command) continue;
        for (engine::Key k : b.keys)
            if (in.GetKeyDown(k)) return true;
        for (const ControlBinding::PadInput& p : b.gamepad)
            if (!p.isAxis && in.GetGamepadButtonDown(p.button)) return true;
    }
    return false;
}

DesktopControls::Device DesktopControls::lastDevice() {
    Update();
    return last_;
}

}  // namespace joystick
