// A person's session recorded and replayed: fake window input fed to the world through the input
// service's setters (the calls the window makes), recorded as the view records it, and replayed by
// `play --input RECORD --pilot none` to the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/LiveRecorder.h"
#include "app/Runner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/app/RunnerFixture.h"

using kosmara::app::InputEvent;
using kosmara::app::LiveRecorder;
using kosmara::app::PlayOptions;
using kosmara::app::Runner;
using kosmara::app::RunnerHooks;

namespace {

class LiveRecordTest : public kosmara::testing::RunnerFixture {
protected:
    // A window session of `frames` frames from the main menu: the window opens at 1280x720, a click
    // on "Mission 1", then arrows, fire, the right button, the wheel, a pad and a resize in flight.
    // It ends as a closed window does, from beforeFrame.
    Result LiveSession(int frames, const std::string& record) {
        PlayOptions o = MissionOptions("", 24 * 3600);
        o.pilot = "none";
        o.quiet = true;
        o.recordFile = record;
        std::ostringstream out, err;
        Runner runner(o, out, err);
        LiveRecorder recorder;
        RunnerHooks hooks;
        hooks.started = [&](engine::World& world) {
            world.screen() = {1280, 720};
            recorder.Started(world);
        };
        hooks.beforeFrame = [&](engine::World& world, int64_t i) {
            if (i == frames) return false;
            engine::Input& in = world.input();
            switch (i) {
                case 20:  // the middle of "Mission 1" at 1280x720
                    in.SetMousePosition({640, 230});
                    in.PressMouseButton(0);
                    break;
                case 23:
                    in.ReleaseMouseButton(0);
                    break;
                case 90:
                    in.PressKey(engine::Key::UpArrow);
                    in.PressKey(engine::Key::Space);
                    break;
                case 120:  // a second finger on the roll stick's side while the first holds nothing
                    in.BeginTouch(4, {300, 500});
                    break;
                case 130:
                    in.MoveTouch(4, {340, 470});
                    break;
                case 140:
                    in.EndTouch(4, {340, 470});
                    break;
                case 150:
                    in.ReleaseKey(engine::Key::UpArrow);
                    in.SetGamepadAxis(engine::GamepadAxis::LeftX, -0.8f);
                    in.AddScroll(1);
                    break;
                case 170:
                    world.screen() = {1024, 768};  // resized
                    in.SetMousePosition({900, 300});
                    in.PressMouseButton(1);
                    break;
                case 175:
                    in.ReleaseMouseButton(1);
                    in.PressGamepadButton(engine::GamepadButton::A);
                    break;
                case 200:
                    in.ReleaseKey(engine::Key::Space);
                    in.ReleaseGamepadButton(engine::GamepadButton::A);
                    in.SetGamepadAxis(engine::GamepadAxis::LeftX, 0);
                    break;
                default:
                    break;
            }
            recorder.BeforeFrame(world, runner);
            return true;
        };
        hooks.afterFrame = [&](engine::World& world, int64_t) { recorder.FrameEnded(world); };
        runner.SetHooks(std::move(hooks));
        const int code = runner.Run();
        return {code, runner.summary(), out.str(), err.str(), runner.recorded().events.size()};
    }
};

TEST_F(LiveRecordTest, AWindowSessionReplaysToTheSameState) {
    const std::string record = (dir_ / "live.json").string();
    Result live = LiveSession(300, record);
    ASSERT_EQ(live.code, 0) << live.err;
    EXPECT_EQ(live.summary.frames, 300);
    EXPECT_EQ(live.summary.mission, "Mission1");  // the click on the menu reached the game
    std::ifstream in(record);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* line : {"\"screen\": [1280, 720]", "\"screen\": [1024, 768]", "\"keyDown\": \"UpArrow\"",
                             "\"mouseDown\": 1", "\"padAxis\": \"LeftX\"", "\"padDown\": \"A\"",
                             "\"scroll\": 1", "\"touchBegin\": 4", "\"touchEnd\": 4", "\"end\": true"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing in\n" << text;

    // Replayed headless, with no --seconds: the record's end stops it at the same frame.
    PlayOptions replay = MissionOptions("", 60);
    replay.pilot = "none";
    replay.quiet = true;
    replay.inputFile = record;
    Result again = Play(replay);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(again.summary.frames, live.summary.frames);
    EXPECT_EQ(again.summary.stateHash, live.summary.stateHash);
    EXPECT_EQ(again.summary.ToJson(false), live.summary.ToJson(false));

    // The keys mattered: without them the craft ends elsewhere.
    std::string cut;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (l.find("UpArrow") == std::string::npos) cut += l + "\n";
    replay.inputFile = Write("cut.json", cut);
    Result without = Play(replay);
    ASSERT_EQ(without.code, 0) << without.err;
    EXPECT_NE(without.summary.stateHash, live.summary.stateHash);
}

// Game code that queues input during a frame is not recorded: a replay queues it again itself.
TEST_F(LiveRecordTest, OnlyWhatTheFrontEndFedIsRecorded) {
    PlayOptions o = MissionOptions("", 1);
    o.recordFile = (dir_ / "r.json").string();
    std::ostringstream out, err;
    Runner runner(o, out, err);
    LiveRecorder recorder;
    RunnerHooks hooks;
    hooks.started = [&](engine::World& world) { recorder.Started(world); };
    hooks.beforeFrame = [&](engine::World& world, int64_t i) {
        if (i == 3) world.input().PressKey(engine::Key::Tab);  // the window
        recorder.BeforeFrame(world, runner);
        return i < 5;
    };
    hooks.afterFrame = [&](engine::World& world, int64_t i) {
        if (i == 1) world.input().PressKey(engine::Key::G);  // as if a behaviour queued it
        recorder.FrameEnded(world);
    };
    runner.SetHooks(std::move(hooks));
    ASSERT_EQ(runner.Run(), 0) << err.str();
    const std::string json = runner.recorded().ToJson();
    EXPECT_NE(json.find("\"keyDown\": \"Tab\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\"G\""), std::string::npos) << json;
}

TEST(LiveRecorderTest, EachFedEventBecomesItsScriptEvent) {
    struct Case {
        engine::InputEvent in;
        std::optional<InputEvent::Kind> kind;
        const char* name;
    };
    const Case cases[] = {
        {engine::InputEvent::KeyPressed(engine::Key::Space), InputEvent::Kind::KeyDown, "Space"},
        {engine::InputEvent::KeyReleased(engine::Key::Q), InputEvent::Kind::KeyUp, "Q"},
        {engine::InputEvent::PointerPressed(2), InputEvent::Kind::MouseDown, ""},
        {engine::InputEvent::PointerReleased(0), InputEvent::Kind::MouseUp, ""},
        {engine::InputEvent::PointerTo({3, 4}), InputEvent::Kind::Pointer, ""},
        {engine::InputEvent::Scrolled(-1), InputEvent::Kind::Scroll, ""},
        {engine::InputEvent::GamepadPressed(engine::GamepadButton::Start), InputEvent::Kind::PadDown,
         "Start"},
        {engine::InputEvent::GamepadReleased(engine::GamepadButton::B), InputEvent::Kind::PadUp, "B"},
        {engine::InputEvent::GamepadAxisTo(engine::GamepadAxis::RightTrigger, 0.5f),
         InputEvent::Kind::PadAxis, "RightTrigger"},
        {engine::InputEvent::TouchBegan(2, {5, 6}), InputEvent::Kind::TouchBegin, ""},
        {engine::InputEvent::TouchMoved(2, {5, 7}), InputEvent::Kind::TouchMove, ""},
        {engine::InputEvent::TouchEnded(2, {5, 7}), InputEvent::Kind::TouchEnd, ""},
        {engine::InputEvent::ButtonPressed("Fire1"), std::nullopt, ""},  // scripts' own, not a window's
    };
    for (const Case& c : cases) {
        const auto e = LiveRecorder::ToScript(c.in);
        ASSERT_EQ(e.has_value(), c.kind.has_value()) << c.name;
        if (!e) continue;
        EXPECT_EQ(e->kind, *c.kind) << c.name;
        EXPECT_EQ(e->name, c.name);
    }
    EXPECT_EQ(LiveRecorder::ToScript(engine::InputEvent::PointerPressed(2))->button, 2);
    EXPECT_EQ(LiveRecorder::ToScript(engine::InputEvent::PointerTo({3, 4}))->pointer, engine::Vector2(3, 4));
    EXPECT_EQ(LiveRecorder::ToScript(engine::InputEvent::Scrolled(-1))->value, -1.0f);
    const auto touch = LiveRecorder::ToScript(engine::InputEvent::TouchBegan(9, {5, 6}));
    EXPECT_EQ(touch->button, 9);
    EXPECT_EQ(touch->pointer, engine::Vector2(5, 6));
}

}  // namespace
