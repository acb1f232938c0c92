// Input over frame sequences: key and pointer edges, named buttons, axis ramps, pointer axes, unknown
// names and the events the GUI passes are made from.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Drives the engine's Input by queueing raw events, stepping frames and reading the state back, so
// each expectation is what a caller would see during one frame. Events queued between frames show
// at the next Frame(), and a press and release of the same key or button queued together are
// spread over two frames. The down, held and up answers are compared as one value, so a wrong edge
// cannot hide beside a right one. The same pattern covers named buttons, axes, a timed script and
// fingers, while the settings tests parse JSON and require that a failed parse changes nothing.
struct Edges {
    bool down, held, up;
    friend bool operator==(const Edges&, const Edges&) = default;
};

class InputTest : public kosmara::testing::TestWorld {
protected:
    Input& in() { return world->input(); }
    // The braces follow the field order of Edges: down, held, up. All three are bool, so a swapped
    // pair would still compile.
    Edges KeyEdges(Key k) { return {in().GetKeyDown(k), in().GetKey(k), in().GetKeyUp(k)}; }
    Edges PointerEdges(int b) {
        return {in().GetMouseButtonDown(b), in().GetMouseButton(b), in().GetMouseButtonUp(b)};
    }
    Edges ButtonEdges(const char* n) {
        return {in().GetButtonDown(n), in().GetButton(n), in().GetButtonUp(n)};
    }
};

// In the frame of the press a key is both down and held; in the frame of the release it is up and
// no longer held.
constexpr Edges kDown{true, true, false}, kHeld{false, true, false}, kUp{false, false, true},
    kIdle{false, false, false};

// GoogleTest finds this function through the namespace of Edges, so the two have to stay together.
// It makes a failed comparison print the three flags by name.
void PrintTo(const Edges& e, std::ostream* os) {
    *os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

TEST_F(InputTest, PressAndReleaseInOneFrameReadDownThenUp) {
    in().PressKey(Key::Escape);
    in().ReleaseKey(Key::Escape);
    Frame();
    // The release waits one frame, so a tap shorter than a frame is still seen by code that polls
    // GetKey or GetKeyDown.
    EXPECT_EQ(KeyEdges(Key::Escape), kDown);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Escape), kUp);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Escape), kIdle);
}

TEST_F(InputTest, HeldKeyIsDownOnceThenHeldUntilReleased) {
    in().PressKey(Key::G);
    Frame();
    EXPECT_EQ(KeyEdges(Key::G), kDown);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(KeyEdges(Key::G), kHeld);
    }
    in().ReleaseKey(Key::G);
    Frame();
    EXPECT_EQ(KeyEdges(Key::G), kUp);
    EXPECT_EQ(KeyEdges(Key::B), kIdle);  // other keys untouched
}

TEST_F(InputTest, ReleaseAndPressAgainInOneFrameReadUpThenDown) {
    in().PressKey(Key::Space);
    Frame();
    in().ReleaseKey(Key::Space);
    in().PressKey(Key::Space);
    Frame();
    // The key was already down, so the release comes first and the new press waits. Applying both
    // at once would make the key look held throughout and lose both edges.
    EXPECT_EQ(KeyEdges(Key::Space), kUp);
    Frame();
    EXPECT_EQ(KeyEdges(Key::Space), kDown);
}

TEST_F(InputTest, RepeatedPressOfAHeldKeyIsNoEdge) {
    in().PressKey(Key::A);
    Frame();
    // The key is already down, so this changes no state; a repeated press must not fire GetKeyDown
    // a second time.
    in().PressKey(Key::A);
    Frame();
    EXPECT_EQ(KeyEdges(Key::A), kHeld);
}

TEST_F(InputTest, PointerClickInOneFrameKeepsWhereEachHappened) {
    in().SetMousePosition({100, 200});
    in().PressMouseButton(0);
    in().SetMousePosition({300, 400});
    in().ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(PointerEdges(0), kDown);
    EXPECT_EQ(in().mousePosition(), Vector2(300, 400));
    // The delta covers the whole frame, from the starting position (0, 0) to the last move, and
    // not just the (200, 200) travelled since the press.
    EXPECT_EQ(in().mouseDelta(), Vector2(300, 400));
    ASSERT_EQ(in().frameEvents().size(), 3u);  // move, press, move; the release waits
    EXPECT_EQ(in().frameEvents()[1].kind, InputEventKind::PointerPress);
    // An event keeps the pointer position from the moment it was queued, although mousePosition()
    // already reads (300, 400).
    EXPECT_EQ(in().frameEvents()[1].position, Vector2(100, 200));
    in().SetMousePosition({10, 10});
    Frame();
    EXPECT_EQ(PointerEdges(0), kUp);
    // The postponed release comes ahead of the new move, so events keep the order in which they
    // were queued.
    ASSERT_EQ(in().frameEvents().size(), 2u);
    EXPECT_EQ(in().frameEvents()[0].kind, InputEventKind::PointerRelease);
    EXPECT_EQ(in().frameEvents()[0].position, Vector2(300, 400));  // where it was released
    // Measured from the position at the end of the last frame: 10 - 300 = -290 and 10 - 400 =
    // -390.
    EXPECT_EQ(in().mouseDelta(), Vector2(-290, -390));
    EXPECT_FALSE(in().GetMouseButton(5));  // no such button
}

TEST_F(InputTest, NamedButtonFollowsAnyOfItsKeysAndPointerButtons) {
    in().PressKey(Key::LeftControl);
    Frame();
    EXPECT_EQ(ButtonEdges("Fire1"), kDown);
    in().PressMouseButton(0);  // a second source: still one press
    Frame();
    EXPECT_EQ(ButtonEdges("Fire1"), kHeld);
    in().ReleaseKey(Key::LeftControl);
    Frame();
    // The pointer button still holds Fire1, so letting go of the key makes no up edge. That comes
    // only when the last source is released.
    EXPECT_EQ(ButtonEdges("Fire1"), kHeld);
    in().ReleaseMouseButton(0);
    Frame();
    EXPECT_EQ(ButtonEdges("Fire1"), kUp);
    in().PressMouseButton(1);
    Frame();
    EXPECT_EQ(ButtonEdges("Fire2"), kDown);
    EXPECT_EQ(ButtonEdges("Fire1"), kIdle);
}

TEST_F(InputTest, ScriptedButtonPressHoldsANamedButton) {
    // This works on the name itself, with no key or pointer button pressed, and a press and
    // release in one frame are again spread over two.
    in().PressButton("Fire2");
    in().ReleaseButton("Fire2");
    Frame();
    EXPECT_EQ(ButtonEdges("Fire2"), kDown);
    Frame();
    EXPECT_EQ(ButtonEdges("Fire2"), kUp);
}

// Gravity and sensitivity 3 per second, frames of 0.1 s: a keyboard axis ramps by 0.3 a frame.
TEST_F(InputTest, KeyAxisRampsUpAndFallsBack) {
    const float dt = 0.1f;
    in().PressKey(Key::RightArrow);
    // Each frame adds 3 * 0.1 = 0.3. The fourth step would reach 1.2 and is cut to 1.0, while the
    // raw value is 1 from the first frame.
    const float up[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (float expected : up) {
        Frame(dt);
        EXPECT_NEAR(in().GetAxis("Horizontal"), expected, 1e-5f);
        EXPECT_EQ(in().GetAxisRaw("Horizontal"), 1.0f);
    }
    in().ReleaseKey(Key::RightArrow);
    // Falling from 1.0 by 0.3 a frame, the last step would go from 0.1 to -0.2 and stops at 0
    // instead.
    const float down[] = {0.7f, 0.4f, 0.1f, 0.0f};
    for (float expected : down) {
        Frame(dt);
        EXPECT_NEAR(in().GetAxis("Horizontal"), expected, 1e-5f);
        EXPECT_EQ(in().GetAxisRaw("Horizontal"), 0.0f);
    }
}

TEST_F(InputTest, KeyAxisSnapsThroughZeroOnTheOppositeKey) {
    in().PressKey(Key::W);
    Frames(2, 0.1f);
    EXPECT_NEAR(in().GetAxis("Vertical"), 0.6f, 1e-5f);
    in().ReleaseKey(Key::W);
    in().PressKey(Key::S);
    Frame(0.1f);
    // Without the snap the axis would only come down from 0.6 to 0.3. It drops to 0 first and then
    // moves 0.3 towards the new direction, giving -0.3.
    EXPECT_NEAR(in().GetAxis("Vertical"), -0.3f, 1e-5f);
    EXPECT_EQ(in().GetAxisRaw("Vertical"), -1.0f);
    in().PressKey(Key::UpArrow);  // both directions held: the axis falls back to 0
    Frame(0.1f);
    EXPECT_EQ(in().GetAxisRaw("Vertical"), 0.0f);
    // S is still held from before, so the raw value is 1 - 1 = 0 and the axis returns from -0.3 by
    // one step of 0.3.
    EXPECT_NEAR(in().GetAxis("Vertical"), 0.0f, 1e-5f);
}

TEST_F(InputTest, PointerAxesReadThisFramesMovementTimesSensitivity) {
    in().MoveMouse({10, -20});  // right and up (screen y grows downward)
    in().AddScroll(2);
    Frame();
    // A movement of 10 reads as 1.0, a factor of 0.1. The vertical axis also changes sign, so -20
    // reads as +2.0, and a scroll of 2 reads as 0.2.
    EXPECT_NEAR(in().GetAxis("Mouse X"), 1.0f, 1e-6f);
    EXPECT_NEAR(in().GetAxis("Mouse Y"), 2.0f, 1e-6f);
    // For a pointer axis the raw value is scaled as well; it is not cut to 1 as a key axis would
    // be.
    EXPECT_NEAR(in().GetAxisRaw("Mouse Y"), 2.0f, 1e-6f);
    EXPECT_NEAR(in().GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    EXPECT_EQ(in().mouseScrollDelta(), Vector2(0, 2));
    Frame();
    // Nothing moved in this frame, so the pointer axes are 0 at once, with no ramp down.
    EXPECT_EQ(in().GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(in().GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, AxisOverrideReadsUntilCleared) {
    // An override skips the ramp: 0.5 reads in full after one frame, and the raw value is the same
    // 0.5 rather than a whole -1, 0 or 1.
    in().SetAxis("Vertical", 0.5f);
    Frame();
    EXPECT_EQ(in().GetAxis("Vertical"), 0.5f);
    EXPECT_EQ(in().GetAxisRaw("Vertical"), 0.5f);
    in().ClearAxis("Vertical");
    Frame();
    EXPECT_EQ(in().GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, UnknownNamesAreOneErrorEachAndReadNothing) {
    Frame();
    EXPECT_EQ(in().GetAxis("Horizontel"), 0.0f);
    EXPECT_EQ(in().GetAxisRaw("Horizontel"), 0.0f);
    EXPECT_FALSE(in().GetButton("Fire9"));
    EXPECT_FALSE(in().GetButtonDown("Fire9"));
    // Four reads but two errors: a name is reported once, whichever getter asks for it, so a
    // misspelt name polled every frame does not flood the log.
    EXPECT_EQ(Errors(), 2);
    EXPECT_TRUE(LogHas(LogLevel::Error, "unknown axis \"Horizontel\""));
    EXPECT_TRUE(LogHas(LogLevel::Error, "unknown button \"Fire9\""));
}

TEST_F(InputTest, ScriptedSourceAppliesEachEventInTheFrameThatReachesItsTime) {
    // The entries are added out of time order: the click at 0.1 s is added last and yet comes
    // first in the expected list.
    auto script = std::make_unique<ScriptedInputSource>();
    script->Tap(0.25, Key::F1);
    script->Hold(0.5, Key::RightShift, 0.3);
    script->Click(0.1, {50, 60});
    // Ownership passes to Input here, so the script is reached through source() from now on.
    in().SetSource(std::move(script));
    std::vector<std::string> seen;
    // 60 frames of 0.05 s make 3 s, well past the last scripted event at 0.8 s.
    for (int i = 0; i < 60; ++i) {
        Frame(0.05f);  // frame i ends at (i + 1) * 0.05 s
        const double t = world->time().nowPrecise();
        // Times are noted in whole hundredths of a second. Adding 0.5 before the cut to int rounds
        // to the nearest, so a sum of steps slightly under 0.25 still gives 25.
        if (in().GetKeyDown(Key::F1)) seen.push_back("F1 down " + std::to_string(int(t * 100 + 0.5)));
        if (in().GetKeyUp(Key::F1)) seen.push_back("F1 up " + std::to_string(int(t * 100 + 0.5)));
        if (in().GetKeyDown(Key::RightShift))
            seen.push_back("Shift down " + std::to_string(int(t * 100 + 0.5)));
        if (in().GetKeyUp(Key::RightShift)) seen.push_back("Shift up " + std::to_string(int(t * 100 + 0.5)));
        if (in().GetMouseButtonDown(0))
            seen.push_back("click at " + std::to_string(int(in().mousePosition().x)));
    }
    // The tap goes down at 0.25 s and up one frame later at 0.30 s. The hold starts at 0.5 s and
    // lasts 0.3 s, so it ends at 0.8 s.
    EXPECT_EQ(seen, (std::vector<std::string>{"click at 50", "F1 down 25", "F1 up 30", "Shift down 50",
                                              "Shift up 80"}));
    // The cast is valid because the source installed above is a ScriptedInputSource.
    EXPECT_TRUE(static_cast<ScriptedInputSource*>(in().source())->finished());
}

TEST_F(InputTest, ContentInputSettingsMatchTheBuiltInOnes) {
    InputConfig file;
    std::string error;
    ASSERT_TRUE(InputConfig::LoadFile(std::string(KOSMARA_CONTENT_DIR) + "/settings/input.json", file, error))
        << error;
    // The content file and Defaults() hold the same settings twice, so a change to one has to be
    // made in the other as well.
    EXPECT_EQ(file, InputConfig::Defaults());
    // Equality alone would also pass if both sides lacked an axis, so the names are looked up one
    // by one in the Input of the running world.
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
        EXPECT_TRUE(in().HasAxis(axis)) << axis;
    for (const char* button : {"Fire1", "Fire2"})
        EXPECT_TRUE(in().HasButton(button)) << button;
}

TEST(InputConfigTest, MalformedSettingsNameTheLocation) {
    // Each pair is a JSON text and a part of the error it must give. The location is the name
    // passed to Parse, here "f", then the path to the value: /axes/0/positive/0 is the first key
    // in the first axis's positive list. Text that is not valid JSON has no path to name.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"axes": [{"name": "H", "positive": ["Rite"]}]})", "f: /axes/0/positive/0: unknown key \"Rite\""},
        {R"({"axes": [{"name": "H", "positive": ["D"], "speed": 1}]})", "f: /axes/0/speed: unknown field"},
        {R"({"axes": [{"name": "H", "positive": ["D"]}, {"name": "H", "pointer": "x"}]})",
         "f: /axes/1/name: \"H\" is defined twice"},
        {R"({"axes": [{"name": "H", "pointer": "z"}]})",
         "f: /axes/0/pointer: expected \"x\", \"y\" or \"scroll\""},
        {R"({"axes": [{"name": "H"}]})", "f: /axes/0: an axis needs"},
        {R"({"axes": [{"name": "H", "pointer": "x", "gravity": "3"}]})",
         "f: /axes/0/gravity: expected a number"},
        {R"({"buttons": [{"name": "B", "pointerButtons": [3]}]})",
         "f: /buttons/0/pointerButtons/0: expected a pointer"},
        {R"({"buttons": [{"keys": ["A"]}]})", "f: /buttons/0: missing \"name\""},
        {R"({"keys": []})", "f: /keys: unknown field"},
        {R"([1, 2])", "f: /: expected an object"},
        {R"({"axes": [)", "f: not valid JSON: syntax error while parsing value - unexpected end of input"},
        {R"({"axes": [{"name": "H", "pointer": "x", "gravity": 1e999}]})",
         "f: not valid JSON: number overflow parsing '1e999'"},
    };
    for (const auto& [text, expected] : cases) {
        // Starting from the full defaults makes a half-applied parse visible in the comparison at
        // the end of the loop.
        InputConfig c = InputConfig::Defaults();
        std::string error;
        EXPECT_FALSE(InputConfig::Parse(text, "f", c, error)) << text;
        // A search rather than an exact match, since some expected texts, such as "an axis needs",
        // are only the beginning of the message.
        EXPECT_NE(error.find(expected), std::string::npos) << text << "\n  got: " << error;
        EXPECT_EQ(c, InputConfig::Defaults()) << "a failed parse changes nothing: " << text;
    }
}

TEST_F(InputTest, AFileWithErrorsKeepsTheAxesInUse) {
    EXPECT_FALSE(in().LoadConfig("/nonexistent/input.json"));
    EXPECT_TRUE(LogHas(LogLevel::Error, "/nonexistent/input.json: cannot be read"));
    // The failed load leaves the earlier configuration in place, so axis lookups go on working.
    EXPECT_TRUE(in().HasAxis("Horizontal"));
}

// ---- Fingers

TEST_F(InputTest, FingersAreTrackedEachByItsOwnId) {
    // The ids are neither ascending nor usable as indexes, which keeps GetTouch(index), ordered by
    // landing, apart from FindTouch(id).
    in().BeginTouch(7, {10, 20});
    in().BeginTouch(3, {500, 600});
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_EQ(in().GetTouch(0).id, 7);  // in the order they landed
    EXPECT_TRUE(in().GetTouch(0).began && in().GetTouch(1).began);
    EXPECT_FALSE(in().GetMouseButton(0));  // fingers alone are not the pointer (the window adds that)
    in().MoveTouch(3, {520, 590});
    Frame();
    ASSERT_NE(in().FindTouch(3), nullptr);
    EXPECT_EQ(in().FindTouch(3)->position, Vector2(520, 590));
    // began holds for the landing frame only; a finger that is still down reads neither began nor
    // ended.
    EXPECT_FALSE(in().FindTouch(3)->began);
    EXPECT_EQ(in().FindTouch(7)->position, Vector2(10, 20));
    in().EndTouch(7, {12, 22});  // lifting one leaves the other down
    Frame();
    // A lifted finger stays listed for one frame with ended set, so callers can react to it. In
    // the next frame it is gone and the remaining finger moves up to index 0.
    EXPECT_TRUE(in().FindTouch(7)->ended);
    EXPECT_FALSE(in().FindTouch(3)->ended);
    Frame();
    EXPECT_EQ(in().FindTouch(7), nullptr);
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().GetTouch(0).id, 3);
}

TEST_F(InputTest, FingerEventsThatWouldBeLostWaitForTheNextFrame) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        // Per frame: is finger 1 down (listed and not ended), and did it begin / end in that frame.
        std::vector<Input::Touch> frames;
    };
    const Vector2 a(1, 1), b(2, 2);
    // A tap takes two frames: landing at a, then lifting at b. A move loses nothing when merged
    // into the landing frame, so there the touch reads began with its position already at b.
    const Case cases[] = {
        {"tap inside one frame",
         {InputEvent::TouchBegan(1, a), InputEvent::TouchEnded(1, b)},
         {{1, a, true, false}, {1, b, false, true}}},
        {"moved in the frame it landed",
         {InputEvent::TouchBegan(1, a), InputEvent::TouchMoved(1, b)},
         {{1, b, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const InputEvent& e : c.events)
            in().Queue(e);
        for (const Input::Touch& want : c.frames) {
            Frame();
            const Input::Touch* t = in().FindTouch(1);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->position, want.position);
            EXPECT_EQ(t->began, want.began);
            EXPECT_EQ(t->ended, want.ended);
        }
        // Clears finger 1 for the next case, which uses the same id. After the tap it has already
        // ended and this lift has no effect; after the move it is what ends the touch.
        in().EndTouch(1, a);
        Frames(3);
        EXPECT_EQ(in().touchCount(), 0);
    }
    // Lifted and landed again within one frame: the landing is a new touch in the next frame.
    in().BeginTouch(1, a);
    Frame();
    in().EndTouch(1, a);
    in().BeginTouch(1, b);
    Frame();
    ASSERT_NE(in().FindTouch(1), nullptr);
    // Only the lift shows in this frame. If the landing were applied too, the caller would miss
    // the end of the first touch.
    EXPECT_TRUE(in().FindTouch(1)->ended);
    Frame();
    ASSERT_NE(in().FindTouch(1), nullptr);
    EXPECT_TRUE(in().FindTouch(1)->began);
    EXPECT_EQ(in().FindTouch(1)->position, b);
}

TEST_F(InputTest, StrayFingerEventsAndTooManyFingersAreIgnored) {
    in().MoveTouch(4, {1, 1});
    in().EndTouch(5, {1, 1});
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
    // Ids 0 to kMaxTouches + 1 land, two more than fit. The earliest are kept, so the id equal to
    // kMaxTouches is the first one turned away.
    for (int id = 0; id < Input::kMaxTouches + 2; ++id)
        in().BeginTouch(id, {1, 1});
    Frame();
    EXPECT_EQ(in().touchCount(), Input::kMaxTouches);
    EXPECT_EQ(in().FindTouch(Input::kMaxTouches), nullptr);
    in().ReleaseAll();  // after a pause no finger stays down
    Frame();
    // The first frame may still list the fingers as ended; after the second they have left the
    // list.
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
}

}  // namespace
