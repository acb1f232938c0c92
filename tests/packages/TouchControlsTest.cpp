// The on-screen stick and buttons driven by the pointer and from code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "packages/PackageTypes.h"
#include "packages/joystick/DesktopControls.h"
#include "packages/joystick/TouchButton.h"
#include "packages/joystick/TouchJoystick.h"
#include "packages/joystick/VirtualAxes.h"
#include "support/TestWorld.h"

using namespace engine;
using joystick::TouchButton;
using joystick::TouchJoystick;
using joystick::VirtualAxes;
using Strings = std::vector<std::string>;

namespace {

// Stands in for the player's craft controller that the fire button drives.
class FireReceiver : public Behaviour {
    KOSMARA_COMPONENT(FireReceiver, Behaviour)
    Strings calls;
    void FireOn() { calls.push_back("FireOn"); }
    void FireOff() { calls.push_back("FireOff"); }
};

// Drives the controls in two ways: PressAt, MoveTo and ReleasePointer act as a mouse, while Land,
// Slide and Lift act as fingers and keep the pointer in step with one of them. Each of these runs
// a frame, so results can be checked right after the call.
class TouchControlsTest : public kosmara::testing::TestWorld {
protected:
    TouchControlsTest() {
        RegisterPackageTypes(TypeRegistry::Global());
        TypeRegistry::Global()
            .Register<FireReceiver>("FireReceiver")
            .Method("FireOn", &FireReceiver::FireOn)
            .Method("FireOff", &FireReceiver::FireOff);
        // The pointer alone: the shipped desktop bindings would let a click on open space fire.
        joystick::DesktopControls::Of(*world).SetBindings({});
    }
    VirtualAxes& Axes() { return VirtualAxes::Of(*world); }
    void PressAt(float x, float y) {
        // The position goes in before the press, so the button goes down at the new place and not
        // at the last one.
        world->input().SetMousePosition({x, y});
        world->input().PressMouseButton(0);
        Frame();
    }
    // Leaves the button as it is, so after PressAt() this is a drag.
    void MoveTo(float x, float y) {
        world->input().SetMousePosition({x, y});
        Frame();
    }
    void ReleasePointer() {
        world->input().ReleaseMouseButton(0);
        Frame();
    }
    // Fingers as the window feeds them: each its own touch, the first one down also pointer button 0.
    void Land(int id, float x, float y) {
        world->input().BeginTouch(id, {x, y});
        // Only a finger that lands while no other is the pointer takes that role. If it lifts
        // first, a finger still down does not inherit it; the next one to land does.
        if (primary_ < 0) {
            primary_ = id;
            world->input().SetMousePosition({x, y});
            world->input().PressMouseButton(0);
        }
        Frame();
    }
    void Slide(int id, float x, float y) {
        world->input().MoveTouch(id, {x, y});
        // Other fingers move their own touch and leave the pointer where it is.
        if (id == primary_) world->input().SetMousePosition({x, y});
        Frame();
    }
    void Lift(int id) {
        // The finger must be down, since the result of FindTouch is used unchecked. The position
        // is copied out before the touch ends.
        const Vector2 at = world->input().FindTouch(id)->position;
        world->input().EndTouch(id, at);
        if (id == primary_) {
            world->input().ReleaseMouseButton(0);
            primary_ = -1;
        }
        Frame();
    }
    // Id of the finger that is also the pointer, or -1 for none. Land() takes any negative value
    // as none, so finger ids must be 0 or more.
    int primary_ = -1;
    // With the default dead zone of 0, an axis value is simply the offset from (200, 200) divided
    // by 100, limited to the unit circle.
    TouchJoystick& Stick(float deadZone = 0) {
        auto& s = MakeWith<TouchJoystick>("Stick");
        s.area = Rect(100, 100, 200, 200);  // centre (200, 200), half size 100
        s.deadZone = deadZone;
        Frame();  // started
        return s;
    }
    // Spans 1000 to 1100 across and 500 to 600 down, so the tests press its centre at (1050, 550).
    // A receiver need not exist yet.
    TouchButton& FireButton() {
        auto& b = MakeWith<TouchButton>("Fire");
        b.area = Rect(1000, 500, 100, 100);
        b.onPress.AddCall("FireReceiver.FireOn()");
        b.onRelease.AddCall("FireReceiver.FireOff()");
        Frame();
        return b;
    }
};

// ---- Stick

TEST_F(TouchControlsTest, StickMapsThePointerOffsetToTheAxes) {
    // Pointer position and dead zone, then the expected axis values.
    struct Case {
        float px, py, dz, x, y;
    };
    // Screen y grows downward, so the sign flips: y = 290 is 90 below the centre and gives -0.9.
    // The corner's offset (100, -100) gives (1, 1), which is scaled back to length 1.
    for (const Case& c : {Case{250, 200, 0, 0.5f, 0},                   // right of centre
                          Case{200, 150, 0, 0, 0.5f},                   // up the screen is positive
                          Case{200, 290, 0, 0, -0.9f},                  // down
                          Case{300, 100, 0, 0.70710678f, 0.70710678f},  // corner: on the unit circle
                          Case{210, 200, 0.2f, 0, 0},                   // inside the dead zone
                          Case{260, 200, 0.2f, 0.5f, 0}}) {             // (0.6 - 0.2) / (1 - 0.2)
        // ValueAt() needs only the area and the dead zone, so the stick can stand alone without an
        // object or a frame.
        TouchJoystick s;
        s.area = Rect(100, 100, 200, 200);
        s.deadZone = c.dz;
        const Vector2 v = s.ValueAt({c.px, c.py});
        EXPECT_NEAR(v.x, c.x, 1e-5f) << c.px << "," << c.py;
        EXPECT_NEAR(v.y, c.y, 1e-5f) << c.px << "," << c.py;
    }
}

TEST_F(TouchControlsTest, StickFollowsWhileHeldAndCentresOnRelease) {
    Stick();
    PressAt(250, 200);
    EXPECT_NEAR(Axes().Get("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(Axes().Get("Vertical"), 0, 1e-5f);
    MoveTo(500, 200);  // dragged outside: still held, clamped
    // The offset of 300 would be 3 half sizes; the value stops at 1.
    EXPECT_NEAR(Axes().Get("Horizontal"), 1, 1e-5f);
    MoveTo(200, 125);
    EXPECT_NEAR(Axes().Get("Horizontal"), 0, 1e-5f);
    EXPECT_NEAR(Axes().Get("Vertical"), 0.75f, 1e-5f);
    ReleasePointer();
    EXPECT_EQ(Axes().Get("Horizontal"), 0);
    EXPECT_EQ(Axes().Get("Vertical"), 0);
}

TEST_F(TouchControlsTest, PressOutsideTheStickLeavesTheAxesAlone) {
    Stick();
    Axes().Set("Vertical", 0.4f);  // as the runner's script would
    PressAt(600, 600);
    MoveTo(200, 200);  // moving onto the stick while held does not grab it
    ReleasePointer();
    Frames(3);
    EXPECT_EQ(Axes().Get("Vertical"), 0.4f);
}

TEST_F(TouchControlsTest, StickWritesItsOwnAxisNames) {
    TouchJoystick& s = Stick();
    // Renamed after the stick has started, so the names must be read when the axes are written.
    s.horizontalAxis = "Manevra";
    s.verticalAxis = "";
    PressAt(150, 150);
    // 50 left of the centre over the half size 100.
    EXPECT_NEAR(Axes().Get("Manevra"), -0.5f, 1e-5f);
    // An empty name switches that axis off and does not fall back to the default. Stick() ran a
    // frame under the default names, so this also shows that a stick nobody holds creates no axis.
    EXPECT_FALSE(Axes().Has("Vertical"));
    EXPECT_FALSE(Axes().Has("Horizontal"));
}

TEST_F(TouchControlsTest, DisabledStickCentres) {
    TouchJoystick& s = Stick();
    PressAt(290, 200);
    ASSERT_NEAR(Axes().Get("Horizontal"), 0.9f, 1e-5f);
    // No frame follows, so the axis must be zeroed by the deactivation itself; an inactive stick
    // could otherwise leave the craft turning.
    s.object().SetActive(false);
    EXPECT_EQ(Axes().Get("Horizontal"), 0);
    EXPECT_FALSE(s.grabbed());
}

TEST_F(TouchControlsTest, TapInsideOneFrameStillCentresAfterwards) {
    Stick();
    // The button is already up again when the frame runs. The press must still count for that
    // frame, and the centring waits for the next one.
    world->input().SetMousePosition({250, 200});
    world->input().PressMouseButton(0);
    world->input().ReleaseMouseButton(0);
    Frame();
    EXPECT_NEAR(Axes().Get("Horizontal"), 0.5f, 1e-5f);
    Frame();
    EXPECT_EQ(Axes().Get("Horizontal"), 0);
}

// ---- Buttons

TEST_F(TouchControlsTest, ButtonPressAndReleaseCallTheFirstReceiver) {
    // Both match the type named in the button's call; the one created first is expected to get it.
    FireReceiver& first = MakeWith<FireReceiver>("Player");
    FireReceiver& second = MakeWith<FireReceiver>("Other");
    TouchButton& b = FireButton();
    PressAt(1050, 550);
    EXPECT_TRUE(b.pressed());
    Frames(3);  // held: no repeat
    MoveTo(10, 10);
    ReleasePointer();  // released outside still releases
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(first.calls, (Strings{"FireOn", "FireOff"}));
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(TouchControlsTest, ButtonIgnoresPressesOutside) {
    FireReceiver& r = MakeWith<FireReceiver>("Player");
    TouchButton& b = FireButton();
    // The left edge is at 1000, and being dragged inside afterwards must not turn this into a
    // press.
    PressAt(999, 550);  // just left of the rectangle
    MoveTo(1050, 550);
    ReleasePointer();
    EXPECT_FALSE(b.pressed());
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(TouchControlsTest, ReceiverSpawnedLaterIsFoundAndNoneIsOnlyAWarning) {
    FireButton();
    PressAt(1050, 550);  // nobody to fire yet
    ReleasePointer();
    // A call without a receiver must not count as an error, as the button may exist before the
    // craft does.
    EXPECT_EQ(Errors(), 0);
    EXPECT_TRUE(LogHas(LogLevel::Warning, "no active FireReceiver"));
    FireReceiver& r = MakeWith<FireReceiver>("Player");
    Frame();
    PressAt(1050, 550);
    ReleasePointer();
    EXPECT_EQ(r.calls, (Strings{"FireOn", "FireOff"}));
}

TEST_F(TouchControlsTest, PressFromCodeHoldsUntilReleasedFromCode) {
    FireReceiver& r = MakeWith<FireReceiver>("Player");
    TouchButton& b = FireButton();
    b.Press();
    Frames(5);  // the pointer is up all along
    EXPECT_TRUE(b.pressed());
    b.Release();
    // The second release finds the button already up and must not send another FireOff.
    b.Release();
    EXPECT_EQ(r.calls, (Strings{"FireOn", "FireOff"}));
}

TEST_F(TouchControlsTest, PressAndReleaseAreMessages) {
    FireReceiver& r = MakeWith<FireReceiver>("Player");
    TouchButton& b = FireButton();
    // No frame runs between the messages, so each must act at once.
    b.object().SendMessage("Press");
    b.object().SendMessage("Release");
    EXPECT_EQ(r.calls, (Strings{"FireOn", "FireOff"}));
}

TEST_F(TouchControlsTest, HiddenPressedButtonReleases) {
    FireReceiver& r = MakeWith<FireReceiver>("Player");
    TouchButton& b = FireButton();
    PressAt(1050, 550);
    // The release has to come from the deactivation, as no frame follows; without it the receiver
    // would go on firing.
    b.object().SetActive(false);
    EXPECT_EQ(r.calls, (Strings{"FireOn", "FireOff"}));
}

TEST_F(TouchControlsTest, BindingToAnObjectPathCallsThatObject) {
    FireReceiver& named = MakeWith<FireReceiver>("Turret");
    FireReceiver& first = MakeWith<FireReceiver>("Player");
    TouchButton& b = FireButton();
    // Replaces the call that FireButton() added, so only the form naming an object is left to run.
    b.onPress.calls = {"Turret -> FireOn()"};
    b.Press();
    EXPECT_EQ(named.calls, Strings{"FireOn"});
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(TouchControlsTest, ButtonFieldsRoundTripThroughInstantiate) {
    // The template is configured before it is copied, so the checks below show that the area and
    // both call lists reach the copy.
    auto t = SceneObject::CreateTemplate("Fire");
    auto& b = t->AddComponent<TouchButton>();
    b.area = Rect(1, 2, 3, 4);
    b.onPress.AddCall("FireReceiver.FireOn()");
    b.onRelease.AddCall("FireReceiver.FireOff()");
    SceneObject* copy = world->Instantiate(t.get());
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<TouchButton>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->area, Rect(1, 2, 3, 4));
    EXPECT_EQ(c->onPress.calls, Strings{"FireReceiver.FireOn()"});
    EXPECT_EQ(c->onRelease.calls, Strings{"FireReceiver.FireOff()"});
}

// ---- Two fingers, as on a phone

TEST_F(TouchControlsTest, StickAndFireAreHeldAtOnceWhicheverFingerCameFirst) {
    // The first finger down also drives pointer button 0, so each control takes a turn at being
    // held by the pointer finger and by a plain touch.
    for (const bool stickFirst : {true, false}) {
        SCOPED_TRACE(stickFirst ? "stick finger first" : "fire finger first");
        FireReceiver& r = MakeWith<FireReceiver>("Player");
        TouchJoystick& s = Stick();
        TouchButton& b = FireButton();
        // Arbitrary but distinct ids, so a control has to follow its own finger and cannot rely on
        // ids starting at 0.
        constexpr int kThumb = 11, kFinger = 12;
        if (stickFirst) {
            Land(kThumb, 250, 200);
            Land(kFinger, 1050, 550);
        } else {
            Land(kFinger, 1050, 550);
            Land(kThumb, 250, 200);
        }
        EXPECT_TRUE(s.grabbed());
        EXPECT_TRUE(b.pressed());
        Slide(kThumb, 200, 150);  // the stick is dragged while Fire is held
        EXPECT_NEAR(Axes().Get("Vertical"), 0.5f, 1e-5f);
        EXPECT_NEAR(Axes().Get("Horizontal"), 0, 1e-5f);
        EXPECT_TRUE(b.pressed());
        Lift(kFinger);  // lifting Fire leaves the stick held
        EXPECT_FALSE(b.pressed());
        EXPECT_TRUE(s.grabbed());
        Slide(kThumb, 290, 200);
        EXPECT_NEAR(Axes().Get("Horizontal"), 0.9f, 1e-5f);
        // With the stick finger first, the thumb is still the pointer and this is a plain touch.
        // In the other pass the pointer role was freed by the lift above, so this finger takes it
        // again.
        Land(kFinger, 1050, 550);  // and Fire again while the stick is held
        EXPECT_TRUE(b.pressed());
        Lift(kThumb);  // lifting the stick leaves Fire held
        EXPECT_FALSE(s.grabbed());
        EXPECT_EQ(Axes().Get("Horizontal"), 0);
        EXPECT_TRUE(b.pressed());
        Lift(kFinger);
        EXPECT_EQ(r.calls, (Strings{"FireOn", "FireOff", "FireOn", "FireOff"}));
        // The button calls the first active receiver it finds, so one left over here would take
        // the next pass's calls. The frame at the end lets the removal finish before new objects
        // are made.
        world->Destroy(r.object());
        world->Destroy(s.object());
        world->Destroy(b.object());
        Frame();
    }
}

TEST_F(TouchControlsTest, AFingerOnOneControlNeverHoldsTheOther) {
    FireReceiver& r = MakeWith<FireReceiver>("Player");
    TouchJoystick& s = Stick();
    TouchButton& b = FireButton();
    Land(1, 1050, 550);  // the first finger is also the pointer: it presses Fire only
    Slide(1, 250, 200);  // and dragged onto the stick it does not grab it
    EXPECT_FALSE(s.grabbed());
    EXPECT_TRUE(b.pressed());
    Land(2, 600, 600);  // a finger on open space holds nothing
    // This finger is not the pointer, so only its touch moves. Sliding onto the stick must not
    // grab it, for a touch just as for the pointer.
    Slide(2, 250, 200);
    EXPECT_FALSE(s.grabbed());
    Lift(1);
    Lift(2);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(r.calls, (Strings{"FireOn", "FireOff"}));
}

}  // namespace
