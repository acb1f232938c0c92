// An on-screen stick: a screen rectangle that turns the pointer held on it into two virtual axes.
//
// `area` is in UI canvas pixels (engine/gui/UiCanvas.h: 1920 x 1080, scaled to fit the screen), so the
// stick stays where it is drawn in any window. A finger that lands inside it grabs the stick, and so does a
// press of the primary pointer button while no finger is on the screen (a mouse); while that finger or
// button stays down its offset from the rectangle's centre, relative to its half size, is written to the
// axes (x to the right, y up the screen), limited to the unit circle, with a radial
// dead zone. On release, or when the stick is disabled, both axes go back to 0. While not grabbed, the
// desktop bindings of the stick's object name (DesktopControls) push it; with none held it writes nothing, so
// scripted axis values are left alone. Runs in OnUpdate. In the GUI's repaint pass it draws itself as
// a phone shows it, a see-through base with the knob at its deflection, while the pointer (mouse or
// touch) is the input last used; keys or a pad hide it. With `baseSprite` and `knobSprite` set it draws
// them (a round knob of a third of the base's shorter side), else plain boxes.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Texture2D;
}

namespace joystick {

class TouchJoystick : public engine::Behaviour {
    KOSMARA_COMPONENT(TouchJoystick, engine::Behaviour)

    engine::Rect area{40, 680, 360, 360};       // canvas pixels from the top-left
    std::string horizontalAxis = "Horizontal";  // empty: not written
    std::string verticalAxis = "Vertical";      // empty: not written
    float deadZone = 0.1f;                      // share of the radius that reads 0
    engine::Ref<engine::Texture2D> baseSprite;  // optional
    engine::Ref<engine::Texture2D> knobSprite;  // optional

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void OnGui() override;

public:
    bool grabbed() const { return grabbed_; }
    // The last value written, x and y in [-1, 1].
    engine::Vector2 value() const { return value_; }
    // The stick value for a pointer at `pointer` (canvas pixels), without writing anything.
    engine::Vector2 ValueAt(engine::Vector2 pointer) const;

private:
    void Write(engine::Vector2 v);
    bool grabbed_ = false;
    int finger_ = -1;         // the finger that holds it
    bool boundPush_ = false;  // the bindings pushed it in the last update
    engine::Vector2 value_;
};

}  // namespace joystick
