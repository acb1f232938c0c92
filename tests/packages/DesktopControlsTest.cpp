// Desktop bindings: keys, a gamepad and the mouse drive the on-screen stick and buttons through the
// same axes and calls a touch does; the bindings file's mistakes are located errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiButton.h"
#include "packages/PackageTypes.h"
#include "packages/joystick/ControlBindings.h"
#include "packages/joystick/DesktopControls.h"
#include "packages/joystick/TouchButton.h"
#include "packages/joystick/TouchJoystick.h"
#include "packages/joystick/VirtualAxes.h"
#include "support/TestWorld.h"

using namespace engine;
using joystick::ControlBindings;
using joystick::DesktopControls;
using joystick::TouchButton;
using joystick::TouchJoystick;
using joystick::VirtualAxes;
using Strings = std::vector<std::string>;

namespace {

// Receives the fire button's calls and keeps them in order, so a test can tell one held press from
// repeated ones and see that the release followed.
class PressRecorder : public Behaviour {
    KOSMARA_COMPONENT(PressRecorder, Behaviour)
    Strings calls;
    void FireOn() { calls.push_back("FireOn"); }
    void FireOff() { calls.push_back("FireOff"); }
};

// Four actions share the control "Stick", each pushing it one way, while Fire is reachable from a
// key, the mouse and the pad. Pause has a command in place of a control and is read through
// CommandDown(). Pads report y growing downward, so LeftY- is the one bound to up.
constexpr const char* kBindings = R"({"gamepadDeadZone": 0.2, "actions": [
  {"action": "Up", "control": "Stick", "push": "up", "keys": ["UpArrow"], "gamepad": ["LeftY-"]},
  {"action": "Down", "control": "Stick", "push": "down", "keys": ["DownArrow"], "gamepad": ["LeftY+"]},
  {"action": "Left", "control": "Stick", "push": "left", "keys": ["LeftArrow"], "gamepad": ["LeftX-"]},
  {"action": "Right", "control": "Stick", "push": "right", "keys": ["RightArrow"], "gamepad": ["LeftX+"]},
  {"action": "Fire", "control": "Fire", "keys": ["Space"], "mouse": [0], "gamepad": ["A"]},
  {"action": "Pause", "command": "pause", "keys": ["P"], "gamepad": ["Start"]}]})";

// What a game controller does to the input service; the SDL window layer queues the same events.
struct FakePad {
    Input& input;
    // Writes both axes on each call, so Stick(0.35f, 0) also clears the y value left by the call
    // before.
    void Stick(float x, float y) {
        input.SetGamepadAxis(GamepadAxis::LeftX, x);
        input.SetGamepadAxis(GamepadAxis::LeftY, y);
    }
    void Press(GamepadButton b) { input.PressGamepadButton(b); }
    void Release(GamepadButton b) { input.ReleaseGamepadButton(b); }
};

// Gives each test a bound stick, a fire button and a recorder, all past their first frame. Input
// calls only change the input state; their effect on axes and buttons is checked after a Frame().
class DesktopControlsTest : public kosmara::testing::TestWorld {
protected:
    DesktopControlsTest() {
        RegisterPackageTypes(TypeRegistry::Global());
        TypeRegistry::Global()
            .Register<PressRecorder>("PressRecorder")
            .Method("FireOn", &PressRecorder::FireOn)
            .Method("FireOff", &PressRecorder::FireOff);
        std::vector<ContentError> errors;
        DesktopControls::Of(*world).SetBindings(ControlBindings::Parse(kBindings, "controls.json", errors));
        // A mistake in kBindings would otherwise show up only as controls that do not respond.
        EXPECT_TRUE(errors.empty());
        stick = &MakeWith<TouchJoystick>("Stick");
        // In units of the 1920 x 1080 canvas: the centre is (40 + 180, 680 + 180) = (220, 860) and
        // the half size is 180.
        stick->area = Rect(40, 680, 360, 360);
        // Leaves the bindings' gamepadDeadZone of 0.2 as the only dead zone in the expected
        // values.
        stick->deadZone = 0;
        fire = &MakeWith<TouchButton>("Fire");
        fire->area = Rect(1560, 620, 240, 240);
        // The call names the receiver's type, not the object "Craft", which is created only after
        // this line.
        fire->onPress.AddCall("PressRecorder.FireOn()");
        fire->onRelease.AddCall("PressRecorder.FireOff()");
        recorder = &MakeWith<PressRecorder>("Craft");
        Frame();
    }
    // These are the stick's default axis names; the fixture does not set others.
    Vector2 Axes() {
        return {VirtualAxes::Of(*world).Get("Horizontal"), VirtualAxes::Of(*world).Get("Vertical")};
    }
    // Changes key state only; the caller runs the frame that carries it to the controls.
    void Keys(std::initializer_list<Key> down, bool press) {
        for (Key k : down)
            press ? world->input().PressKey(k) : world->input().ReleaseKey(k);
    }

    TouchJoystick* stick = nullptr;
    TouchButton* fire = nullptr;
    PressRecorder* recorder = nullptr;
};

TEST_F(DesktopControlsTest, HeldKeysDeflectTheStickAndLettingGoCentresIt) {
    struct Case {
        std::initializer_list<Key> keys;
        float x, y;
    };
    // Up and right together give (1, 1), of length sqrt(2). Brought back to length 1, each part is
    // 1 / sqrt(2) = sqrt(0.5), about 0.7071.
    const float d = std::sqrt(0.5f);
    for (const Case& c : {Case{{Key::UpArrow}, 0, 1}, Case{{Key::LeftArrow}, -1, 0},
                          Case{{Key::UpArrow, Key::RightArrow}, d, d},  // on the rim, as a thumb
                          Case{{Key::UpArrow, Key::DownArrow}, 0, 0}}) {
        Keys(c.keys, true);
        Frame();
        EXPECT_NEAR(Axes().x, c.x, 1e-5f);
        EXPECT_NEAR(Axes().y, c.y, 1e-5f);
        Keys(c.keys, false);
        Frame();
        EXPECT_EQ(Axes(), Vector2::zero()) << "centred on release";
    }
    // With nothing held the stick writes nothing: a script's axis value stays.
    VirtualAxes::Of(*world).Set("Vertical", 0.25f);
    Frames(3);
    EXPECT_FLOAT_EQ(Axes().y, 0.25f);
}

TEST_F(DesktopControlsTest, AFakeGamepadSteersThroughTheDeadZoneAndPressesFire) {
    FakePad pad{world->input()};
    pad.Stick(0.1f, -0.1f);  // inside the dead zone: nothing
    Frame();
    EXPECT_EQ(Axes(), Vector2::zero());
    pad.Stick(0.35f, 0);  // past the dead zone, short of what holds a button: it still steers
    Frame();
    // The range past the dead zone is stretched back to 0..1: (0.35 - 0.2) / (1 - 0.2) = 0.1875.
    EXPECT_NEAR(Axes().x, 0.15f / 0.8f, 1e-4f);
    EXPECT_EQ(Axes().y, 0.0f);
    pad.Stick(0.6f, -1.0f);  // right half way past the dead zone, fully up (pads report y down)
    Frame();
    // Past the dead zone x is (0.6 - 0.2) / 0.8 = 0.5 and y is 1. That vector is sqrt(1.25), about
    // 1.118, long, so both parts are divided by it, giving about 0.447 and 0.894.
    EXPECT_NEAR(Axes().x, 0.5f / std::sqrt(1.25f), 1e-4f);
    EXPECT_NEAR(Axes().y, 1.0f / std::sqrt(1.25f), 1e-4f);
    // Centres the stick before pressing A, so the zero axes below show that the button does not
    // move it.
    pad.Stick(0, 0);
    pad.Press(GamepadButton::A);
    Frame();
    EXPECT_EQ(Axes(), Vector2::zero());
    EXPECT_TRUE(fire->pressed());
    pad.Release(GamepadButton::A);
    Frame();
    EXPECT_EQ(recorder->calls, (Strings{"FireOn", "FireOff"}));
    EXPECT_EQ(DesktopControls::Of(*world).lastDevice(), DesktopControls::Device::KeysOrPad);
    pad.Press(GamepadButton::Start);
    Frame();
    EXPECT_TRUE(DesktopControls::Of(*world).CommandDown("pause"));
    Frame();
    EXPECT_FALSE(DesktopControls::Of(*world).CommandDown("pause")) << "only in the frame it went down";
}

TEST_F(DesktopControlsTest, SpaceHoldsFireAsLongAsItIsHeld) {
    Keys({Key::Space}, true);
    // Several frames with the key down would expose a press that repeats per frame.
    Frames(5);
    EXPECT_EQ(recorder->calls, Strings{"FireOn"}) << "one press, held";
    Keys({Key::Space}, false);
    Frame();
    EXPECT_EQ(recorder->calls, (Strings{"FireOn", "FireOff"}));
}

// The left button fires when it goes down on open space, never on a stick or a UI control.
TEST_F(DesktopControlsTest, TheLeftMouseButtonFiresOnlyOutsideTheControls) {
    // Covers x 800 to 1100 and y 100 to 180, so the point (900, 140) below falls on it, while
    // (960, 400) misses this button, the stick and the fire button.
    auto& menuButton = MakeWith<UiButton>("Menu");
    menuButton.rect = Rect(800, 100, 300, 80);
    // Lets the new button start before the first click.
    Frame();
    struct Case {
        const char* where;
        float x, y;
        bool fires;
    };
    for (const Case& c : {Case{"open space", 960, 400, true}, Case{"the stick", 220, 860, false},
                          Case{"a UI button", 900, 140, false}}) {
        SCOPED_TRACE(c.where);
        recorder->calls.clear();
        world->input().SetMousePosition({c.x, c.y});
        world->input().PressMouseButton(0);
        Frame();
        EXPECT_EQ(fire->pressed(), c.fires);
        world->input().ReleaseMouseButton(0);
        Frame();
        EXPECT_FALSE(fire->pressed());
        // Checked after the release, when a stick grabbed by the click has centred again, so zero
        // is right in all three cases.
        EXPECT_EQ(Axes(), Vector2::zero());
    }
}

// In a half-size window the controls sit where the canvas puts them, so the stick is still reached.
TEST_F(DesktopControlsTest, TouchAreasAreHitOnTheCanvasAtAnyScreenSize) {
    // The controls keep their canvas rectangles while the screen halves, so a screen pixel now
    // spans two canvas units.
    world->screen().width = 960;
    world->screen().height = 540;
    world->input().SetMousePosition({110, 430});  // the stick's centre (220, 860) at half scale
    world->input().PressMouseButton(0);
    Frame();
    EXPECT_TRUE(stick->grabbed());
    world->input().SetMousePosition({110 + 45, 430});  // a quarter of the stick's width to the right
    Frame();
    // 45 screen pixels are 90 canvas units, and 90 of the half size 180 is 0.5.
    EXPECT_NEAR(Axes().x, 0.5f, 1e-4f);
}

// Shown as a phone shows them while the pointer is in use; keys or a pad hide them.
TEST_F(DesktopControlsTest, TheControlsAreDrawnOnTheCanvasUntilKeysAreUsed) {
    // Keeps the draw order, so the first entry is the first box drawn, the stick's base.
    auto boxes = [&] {
        std::vector<Rect> out;
        for (const DrawCommand& c : world->gui().drawList())
            if (c.kind == DrawKind::Box) out.push_back(c.rect);
        return out;
    };
    world->screen().width = 960;
    world->screen().height = 540;
    world->input().SetMousePosition({10, 10});
    Frame();
    const std::vector<Rect> shown = boxes();
    ASSERT_EQ(shown.size(), 4u) << "stick base, knob (twice, for contrast) and the fire button";
    // The area (40, 680, 360, 360) with each number halved.
    EXPECT_EQ(shown[0], Rect(20, 340, 180, 180)) << "the stick's base, on the half-size canvas";
    Keys({Key::RightArrow}, true);
    Frame();
    EXPECT_TRUE(boxes().empty()) << "hidden while a key is the last input";
    Keys({Key::RightArrow}, false);
    // A plain pointer move, with no button down, is enough to bring the controls back.
    world->input().SetMousePosition({20, 20});
    Frame();
    EXPECT_EQ(boxes().size(), 4u);
}

TEST_F(DesktopControlsTest, SpritesDrawRoundControlsWithTheKnobAtItsDeflection) {
    Texture2D& base = world->CreateAsset<Texture2D>("Base", 128, 128);
    Texture2D& knob = world->CreateAsset<Texture2D>("Knob", 64, 64);
    Texture2D& button = world->CreateAsset<Texture2D>("Button", 128, 128);
    stick->baseSprite = &base;
    stick->knobSprite = &knob;
    fire->sprite = &button;
    // Matches by texture address, so each sprite's commands can be counted apart from the others.
    auto drawn = [&](const Texture2D& t) {
        std::vector<Rect> out;
        for (const DrawCommand& c : world->gui().drawList())
            if (c.kind == DrawKind::Texture && c.texture.get() == &t) out.push_back(c.rect);
        return out;
    };
    world->input().SetMousePosition({110, 430});  // the stick's centre, on the half-size canvas
    world->screen().width = 960;
    world->screen().height = 540;
    world->input().PressMouseButton(0);
    Frame();
    // The base is 180 pixels wide on this screen, so 45 of its half width 90 gives the stick the
    // value 0.5.
    world->input().SetMousePosition({110 + 45, 430});  // half way to the base's right edge
    Frame();
    ASSERT_EQ(drawn(base).size(), 1u);
    EXPECT_EQ(drawn(base)[0], Rect(20, 340, 180, 180));
    ASSERT_EQ(drawn(knob).size(), 1u);
    // The knob is 180 / 3 = 60 wide. Centred at rest its corner is (80, 400); at value 0.5 it has
    // moved 30 to the right, to (110, 400).
    EXPECT_EQ(drawn(knob)[0], Rect(110 - 30 + 30, 430 - 30, 60, 60))
        << "a third of the base, moved by value x";
    EXPECT_EQ(drawn(button).size(), 1u);
    // Looks through the whole list, so a box left over from the stick or the fire button would
    // fail it.
    bool anyBox = false;
    for (const DrawCommand& c : world->gui().drawList())
        anyBox |= c.kind == DrawKind::Box;
    EXPECT_FALSE(anyBox) << "sprites replace the boxes";
    // Lets go of the stick, then holds the button from code, so the second copy of its sprite
    // comes from the held state and not from a pointer over it.
    world->input().ReleaseMouseButton(0);
    fire->Press();
    Frame();
    EXPECT_EQ(drawn(button).size(), 2u) << "drawn twice while held";
}

// Each case holds exactly one mistake and checks the file, the place and the wording of the error
// it gives.
TEST(ControlBindingsTest, MistakesInTheFileAreLocated) {
    struct Case {
        const char* name;
        const char* actions;
        // The expected JSON Pointer, counted from 0: "/actions/1/keys/1" is the second key of the
        // second action. For a double binding it names the later use, and the message names the
        // earlier one.
        const char* pointer;
        // Only a part of the message, so the rest of the wording may change.
        const char* says;
    };
    const Case cases[] = {
        {"UnknownKey", R"([{"action": "Fire", "control": "Fire", "keys": ["Spcae"]}])", "/actions/0/keys/0",
         "unknown key \"Spcae\""},
        {"KeyOnTwoActions",
         R"([{"action": "Fire", "control": "Fire", "keys": ["Space"]},
             {"action": "Switch", "control": "Switch", "keys": ["Tab", "Space"]}])",
         "/actions/1/keys/1", "Space is already bound to \"Fire\" (/actions/0)"},
        {"MouseOnTwoActions",
         R"([{"action": "Fire", "control": "Fire", "mouse": [0]},
             {"action": "Switch", "control": "Switch", "mouse": [0]}])",
         "/actions/1/mouse/0", "left mouse button is already bound"},
        {"UnknownPadInput", R"([{"action": "Fire", "control": "Fire", "gamepad": ["LeftZ+"]}])",
         "/actions/0/gamepad/0", "unknown gamepad input"},
        {"UnknownPush", R"([{"action": "Up", "control": "Stick", "push": "forward"}])", "/actions/0/push",
         "unknown push"},
        {"NeitherControlNorCommand", R"([{"action": "Fire", "keys": ["F"]}])", "/actions/0", "either"},
        // Names reach the pause menu's help and error lines, where an escape byte would rewrite them.
        {"ControlBytesInAName", R"([{"action": "\u001b[31mFire\u0000", "control": "Fire"}])",
         "/actions/0/action",
         "must be printable UTF-8 text without control bytes, got \"\\x1B[31mFire\\x00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ContentError> errors;
        // The wrapper leaves out gamepadDeadZone. Since one error is expected in each case,
        // omitting that setting must not be a mistake of its own.
        ControlBindings b = ControlBindings::Parse(std::string(R"({"actions": )") + c.actions + "}",
                                                   "settings/controls.json", errors);
        // Stops the test here on a wrong count, because the checks below index the first error.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "settings/controls.json");
        EXPECT_EQ(errors[0].pointer, c.pointer);
        EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
    }
}

}  // namespace
