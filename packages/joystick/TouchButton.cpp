// The button's pointer handling and its press and release events.
#include "packages/joystick/TouchButton.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/gui/UiCanvas.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "packages/joystick/DesktopControls.h"
#include "packages/joystick/Fingers.h"

namespace joystick {

// Merges touches, mouse clicks, desktop bindings and calls from code into one pressed state with
// paired press and release events. OnUpdate looks for a new press while the button is up and for
// the end of the current one while it is down. by_ records the source of the press, so a key let
// go does not release a button that a finger holds.
void TouchButton::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("area", area, "Button rectangle, canvas pixels from the top-left");
    f("onPress", onPress.calls, "Calls made when a touch, a click or its desktop binding presses the button");
    f("onRelease", onRelease.calls, "Calls made when that press is released");
    f("label", label, "Text drawn on the button when it has no sprite");
    f("sprite", sprite, "Image of the button; optional");
}

void TouchButton::OnUpdate() {
    engine::Input& in = world().input();
    const bool bound = DesktopControls::Of(world()).ButtonHeld(object().name());
    // Only a fresh binding press counts. boundHeld_ is updated even while a pointer holds the
    // button, so a key held through that press does not press again after the finger lifts.
    const bool boundDown = bound && !boundHeld_;
    boundHeld_ = bound;
    if (!pressed_) {
        const engine::UiCanvas canvas = engine::UiCanvas::For(world().screen());
        const engine::Input::Touch* t = Fingers::LandingIn(in, canvas, area);
        // While fingers are down the pointer is the first of them, already seen as a touch.
        const bool mouse = !t && in.touchCount() == 0 && in.GetMouseButtonDown(0) &&
                           area.Contains(canvas.ToCanvas(in.mousePosition()));
        if (t || mouse) {
            Press();
            // Set after Press, which resets by_ to Code.
            by_ = By::Pointer;
            finger_ = t ? t->id : Fingers::kMouse;
        } else if (boundDown) {
            Press();
            by_ = By::Binding;
        }
        return;
    }
    engine::Vector2 at;
    // A press from code matches neither case and stays until Release is called or the button is
    // disabled.
    if ((by_ == By::Pointer && !Fingers::HeldAt(in, finger_, at)) || (by_ == By::Binding && !bound))
        Release();
}

void TouchButton::OnGui() {
    engine::Gui& gui = world().gui();
    if (gui.Event() != engine::GuiEventType::Repaint) return;
    if (DesktopControls::Of(world()).lastDevice() != DesktopControls::Device::Pointer) return;
    const engine::Rect r = gui.FromScreen(engine::UiCanvas::For(world().screen()).ToScreen(area));
    if (sprite) {
        // A round sprite keeps its shape in a wide area; drawn twice it is more opaque while held.
        gui.DrawTexture(r, sprite.get(), engine::ScaleMode::ScaleToFit);
        if (pressed_) gui.DrawTexture(r, sprite.get(), engine::ScaleMode::ScaleToFit);
        return;
    }
    gui.Box(r, label);
    if (pressed_) gui.Box(r, "");  // darker while held
}

void TouchButton::OnDisable() {
    if (pressed_) Release();
}

void TouchButton::Press() {
    if (pressed_) return;
    // Set before the calls run, so a handler that calls Press again returns at once instead of
    // recursing.
    pressed_ = true;
    by_ = By::Code;
    onPress.Invoke(*this, "onPress");
}

void TouchButton::Release() {
    if (!pressed_) return;
    pressed_ = false;
    by_ = By::Code;
    onRelease.Invoke(*this, "onRelease");
}

}  // namespace joystick
