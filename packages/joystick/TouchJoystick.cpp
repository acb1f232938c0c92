// The stick's grab, follow and release, and the mapping from pointer to axis values.
#include "packages/joystick/TouchJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/gui/UiCanvas.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "packages/joystick/DesktopControls.h"
#include "packages/joystick/Fingers.h"
#include "packages/joystick/VirtualAxes.h"

namespace joystick {

using engine::Vector2;

void TouchJoystick::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("area", area, "Stick rectangle, canvas pixels from the top-left");
    f("horizontalAxis", horizontalAxis, "Virtual axis the stick's x writes; empty: not written");
    f("verticalAxis", verticalAxis, "Virtual axis the stick's y writes; empty: not written");
    f("deadZone", deadZone, "Share of the radius around the centre that reads 0");
    f("baseSprite", baseSprite, "Image of the stick's base; optional");
    f("knobSprite", knobSprite, "Image of the knob; optional");
}

Vector2 TouchJoystick::ValueAt(Vector2 pointer) const {
    const Vector2 c = area.center();
    const float hx = std::abs(area.width) * 0.5f;
    const float hy = std::abs(area.height) * 0.5f;
    // A side of zero size gives 0 instead of a division by zero; y is subtracted the other way
    // round because screen y grows downwards.
    Vector2 d(hx > 0 ? (pointer.x - c.x) / hx : 0.0f, hy > 0 ? (c.y - pointer.y) / hy : 0.0f);
    const float mag = std::sqrt(d.x * d.x + d.y * d.y);
    if (mag > 1.0f) {
        d.x /= mag;
        d.y /= mag;
    }
    const float r = std::min(mag, 1.0f);
    // The cap of 0.99 keeps the divisor 1 - dz above zero.
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    // Also catches r = 0, which the scale below divides by.
    if (r <= dz) return Vector2::zero();
    // Rescaled so the value grows from 0 at the dead zone's edge to 1 at the rim.
    const float k = (r - dz) / (1.0f - dz) / r;
    // With the default area and dead zone, a pointer 90 pixels right of the centre has r = 0.5, k
    // = 0.4 / 0.9 / 0.5 = 0.889 and x = 0.444.
    return {d.x * k, d.y * k};
}

void TouchJoystick::OnUpdate() {
    engine::Input& in = world().input();
    const engine::UiCanvas canvas = engine::UiCanvas::For(world().screen());
    if (!grabbed_) {
        const engine::Input::Touch* t = Fingers::LandingIn(in, canvas, area);
        if (t) finger_ = t->id;
        // While fingers are down the pointer is the first of them, already seen as a touch.
        const bool mouse = in.touchCount() == 0 && in.GetMouseButtonDown(0) &&
                           area.Contains(canvas.ToCanvas(in.mousePosition()));
        if (mouse) finger_ = Fingers::kMouse;
        grabbed_ = t || mouse;
    }
    if (!grabbed_) {
        // Keys and a pad push the stick as a thumb would; once they let go it centres, and then it is
        // left alone again.
        const Vector2 bound = DesktopControls::Of(world()).StickValue(object().name());
        const bool pushed = bound.x != 0 || bound.y != 0;
        if (pushed || boundPush_) Write(bound);
        boundPush_ = pushed;
        return;
    }
    boundPush_ = false;
    Vector2 at;
    if (!Fingers::HeldAt(in, finger_, at)) {
        grabbed_ = false;
        Write(Vector2::zero());
        return;
    }
    Write(ValueAt(canvas.ToCanvas(at)));
}

void TouchJoystick::OnGui() {
    engine::Gui& gui = world().gui();
    if (gui.Event() != engine::GuiEventType::Repaint) return;
    if (DesktopControls::Of(world()).lastDevice() != DesktopControls::Device::Pointer) return;
    const engine::UiCanvas canvas = engine::UiCanvas::For(world().screen());
    const Vector2 c = area.center();
    if (baseSprite && knobSprite) {
        // A round base and knob keep their shape on a wide stick: the knob travels the long side.
        gui.DrawTexture(gui.FromScreen(canvas.ToScreen(area)), baseSprite.get());
        const float k = std::min(area.width, area.height) / 3;
        const engine::Rect knob(c.x + value_.x * (area.width - k) * 0.5f - k * 0.5f,
                                c.y - value_.y * (area.height - k) * 0.5f - k * 0.5f, k, k);
        gui.DrawTexture(gui.FromScreen(canvas.ToScreen(knob)), knobSprite.get());
        return;
    }
    gui.Box(gui.FromScreen(canvas.ToScreen(area)), "");
    // The knob: a third of the base, moved by the value across the base's half size.
    const float kw = area.width / 3, kh = area.height / 3;
    const engine::Rect knob(c.x + value_.x * (area.width - kw) * 0.5f - kw * 0.5f,
                            c.y - value_.y * (area.height - kh) * 0.5f - kh * 0.5f, kw, kh);
    gui.Box(gui.FromScreen(canvas.ToScreen(knob)), "");
    gui.Box(gui.FromScreen(canvas.ToScreen(knob)), "");
}

void TouchJoystick::OnDisable() {
    if (!grabbed_) return;
    grabbed_ = false;
    Write(Vector2::zero());
}

void TouchJoystick::Write(Vector2 v) {
    value_ = v;
    VirtualAxes& axes = VirtualAxes::Of(world());
    if (!horizontalAxis.empty()) axes.Set(horizontalAxis, v.x);
    if (!verticalAxis.empty()) axes.Set(verticalAxis, v.y);
}

}  // namespace joystick
