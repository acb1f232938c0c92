// The heavy ship's mode controller: every choreography row frame by frame, the running and previous
// mode flags, the brake's end, the per-frame particles and pitch, the door, and missing parts.
#include "craft/Halvern_SwitchEngine_01.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CraftWorld.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Tween.h"

namespace kosmara::testing {
namespace {

using tween::Ease;

// One tween of a part's local x rotation, as a test expects it: started `at` seconds after the
// choreography's call, from `from` (the value it is set to at once) toward `to`.
struct Segment {
    std::string part;
    float at;
    float from;
    float to;
    float duration;
    float delay;
    Ease ease;
};

// The expected angle of `part` at time t: its latest segment started by then, or `rest`.
float Expected(const std::vector<Segment>& segments, const std::string& part, float t, float rest) {
    float value = rest;
    for (const Segment& s : segments) {
        if (s.part != part || s.at > t) continue;
        const float run = t - s.at - s.delay;
        if (run <= 0)
            value = s.from;
        else
            value = s.from + (s.to - s.from) * tween::Evaluate(s.ease, std::min(1.0f, run / s.duration));
    }
    return value;
}

// Four flap rows of one unit: `prefix` A to D with their delays.
void AddFlaps(std::vector<Segment>& out, const std::string& prefix, float from, float to, float duration,
              std::initializer_list<float> delays) {
    const char* letter[] = {"A", "B", "C", "D"};
    int i = 0;
    for (float d : delays)
        out.push_back({prefix + letter[i++], 0, from, to, duration, d, Ease::OutBounce});
}

// Durations all different, so each row must use its own field; A = 30, not the default.
constexpr float kA = 30;
void DistinctTunables(Halvern_SwitchEngine_01& e) {
    e.reactorSupportMoveAngle = kA;
    e.reactorSupportMoveTime = 6;
    e.reactorLeftMoveTime = 5;
    e.reactorRightMoveTime = 4;
    e.reactorLeftFlapMoveTime = 3;
    e.reactorRightFlapMoveTime = 2;
}

std::vector<Segment> LandingFromRest() {
    std::vector<Segment> s = {
        {"reactorSupportRight", 0, -kA, 0, 6, 0, Ease::InOutBack},
        {"reactorSupportLeft", 0, -kA, 0, 6, 0, Ease::InOutBack},
        {"reactorLeftForward", 0, -kA, 0, 5, 0, Ease::InOutBack},
        {"reactorLeftBackward", 0, -kA, 0, 5, 0, Ease::InOutBack},
        {"reactorRightForward", 0, -kA, 0, 4, 0, Ease::InOutBack},
        {"reactorRightBackward", 0, -kA, 0, 4, 0, Ease::InOutBack},
    };
    AddFlaps(s, "reactorRightForwardFlap", -90, 0, 2, {7, 5, 7, 6});
    AddFlaps(s, "reactorRightBackwardFlap", -90, 0, 2, {6, 7, 5, 7});
    AddFlaps(s, "reactorLeftForwardFlap", -90, 0, 3, {7, 6, 5, 7});
    AddFlaps(s, "reactorLeftBackwardFlap", -90, 0, 3, {5, 7, 6, 5});
    return s;
}

std::vector<Segment> CruiseFromRest() {
    std::vector<Segment> s = {
        {"reactorSupportRight", 0, 0, -kA, 6, 3, Ease::InOutBack},
        {"reactorSupportLeft", 0, 0, -kA, 6, 3, Ease::InOutBack},
        {"reactorLeftForward", 0, 0, -kA, 5, 8, Ease::InOutBack},
        {"reactorLeftBackward", 0, 0, -kA, 5, 9, Ease::InOutBack},
        {"reactorRightForward", 0, 0, -kA, 4, 8, Ease::InOutBack},
        {"reactorRightBackward", 0, 0, -kA, 4, 9, Ease::InOutBack},
    };
    AddFlaps(s, "reactorRightForwardFlap", 0, -90, 2, {13, 12, 11, 13});
    AddFlaps(s, "reactorRightBackwardFlap", 0, -90, 2, {12, 11, 13, 12});
    AddFlaps(s, "reactorLeftForwardFlap", 0, -90, 3, {12, 13, 11, 12});
    AddFlaps(s, "reactorLeftBackwardFlap", 0, -90, 3, {11, 13, 11, 12});
    return s;
}

// From the cruise posture. The left units end together at 2.5 s; the supports, still moving toward
// +50 (-30 + 80), are taken over there by AnimBreakModeEnd's -A from where they are.
std::vector<Segment> BrakeFromCruise() {
    std::vector<Segment> s = {
        {"reactorSupportRight", 0, -kA, 80 - kA, 3, 0, Ease::InOutBack},
        {"reactorSupportLeft", 0, -kA, 80 - kA, 3, 0, Ease::InOutBack},
        {"reactorLeftForward", 0, -kA, 0, 2.5f, 0, Ease::InOutBack},
        {"reactorLeftBackward", 0, -kA, 0, 2.5f, 0, Ease::InOutBack},
        {"reactorRightForward", 0, -kA, 0, 2, 0, Ease::InOutBack},
        {"reactorRightBackward", 0, -kA, 0, 2, 0, Ease::InOutBack},
    };
    const float supportAtEnd = -kA + 80 * tween::Evaluate(Ease::InOutBack, 2.5f / 3);
    s.push_back({"reactorSupportRight", 2.5f, supportAtEnd, supportAtEnd - kA, 3, 0, Ease::InOutBack});
    s.push_back({"reactorSupportLeft", 2.5f, supportAtEnd, supportAtEnd - kA, 3, 0, Ease::InOutBack});
    AddFlaps(s, "reactorRightForwardFlap", -90, 0, 2, {3, 3, 3, 3});
    AddFlaps(s, "reactorRightBackwardFlap", -90, 0, 2, {4, 4, 4, 4});
    AddFlaps(s, "reactorLeftForwardFlap", -90, 0, 3, {3, 3, 3, 3});
    AddFlaps(s, "reactorLeftBackwardFlap", -90, 0, 3, {4, 4, 4, 4});
    return s;
}

struct Choreography {
    const char* name;
    int mode;
    bool fromCruise;  // start from a completed cruise instead of the rest posture
    std::vector<Segment> (*segments)();
    float runningUntil;  // seconds after the call when the running flag goes back to 0
    int modeAfter;
    int previousAfter;
    bool soundOn;  // shipReactorSoundOn, else shipReactorSoundOff
};

void PrintTo(const Choreography& c, std::ostream* os) {
    *os << c.name;
}

class HalvernChoreographyTest : public CraftWorld, public ::testing::WithParamInterface<Choreography> {};

TEST_P(HalvernChoreographyTest, EveryRowMovesItsPartFrameByFrame) {
    const Choreography& c = GetParam();
    HeavyShip ship = BuildHeavyShip(DistinctTunables);
    Halvern_SwitchEngine_01& e = *ship.engine;
    const std::vector<Segment> cruise = CruiseFromRest();
    if (c.fromCruise) {
        e.halvernReactorAnimSwitch = 1;
        e.HalvernReactorAnimStart();
        RunFor(20, 0.25f);
        ASSERT_EQ(e.halvernReactorAnimRunning, 0);
        ASSERT_EQ(e.halvernReactorPreviousAnim, 1);
    }
    const std::vector<Segment> segments = c.segments();
    ASSERT_EQ(ship.audio->oneShotCount(), 0);  // a cruise's sound has ended by now
    e.halvernReactorAnimSwitch = c.mode;
    e.HalvernReactorAnimStart();
    EXPECT_EQ(e.halvernReactorAnimRunning, 1);
    EXPECT_EQ(ship.audio->oneShotCount(c.soundOn ? *ship.soundOn : *ship.soundOff), 1);
    EXPECT_EQ(ship.audio->oneShotCount(), 1);

    for (int frame = 0; frame <= 80; ++frame) {  // 20 s in frames of 0.25 s
        const float t = frame * 0.25f;
        if (frame > 0) Frame(0.25f);
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(t) + " s");
        for (const std::string& part : HeavyShipPartFields()) {
            if (part == "shipHangarDoorA") continue;
            const float from = c.fromCruise ? Expected(cruise, part, 100, 0) : 0;
            EXPECT_TRUE(TurnedAboutX(ship.Part(part), Expected(segments, part, t, from)));
        }
        const bool running = t < c.runningUntil;
        ASSERT_EQ(e.halvernReactorAnimRunning, running ? 1 : 0);
        if (running) {
            EXPECT_EQ(e.halvernReactorAnimSwitch, c.mode);
        } else {
            EXPECT_EQ(e.halvernReactorAnimSwitch, c.modeAfter);
            EXPECT_EQ(e.halvernReactorPreviousAnim, c.previousAfter);
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HalvernChoreographyTest,
    ::testing::Values(Choreography{"Landing", 0, false, LandingFromRest, 5, 0, 0, false},
                      Choreography{"Cruise", 1, false, CruiseFromRest, 8 + 5, 1, 1, true},
                      Choreography{"Brake", 2, true, BrakeFromCruise, 2.5f, 0, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Mode sequences through the keyboard, with the code defaults

class HalvernModesTest : public CraftWorld {
protected:
    // Seconds for every flap of any choreography to have stopped.
    static constexpr float kAllStill = 20;

    void ExpectPosture(const HeavyShip& s, float supports, float units, float flaps) {
        for (const std::string& part : HeavyShipPartFields()) {
            if (part == "shipHangarDoorA") continue;
            const bool isFlap = part.find("Flap") != std::string::npos;
            const bool isSupport = part.find("Support") != std::string::npos;
            EXPECT_TRUE(TurnedAboutX(s.Part(part), isFlap ? flaps : isSupport ? supports : units));
        }
    }
    void ExpectState(const HeavyShip& s, int mode, int running, int previous, int toggle) {
        EXPECT_EQ(s.engine->halvernReactorAnimSwitch, mode);
        EXPECT_EQ(s.engine->halvernReactorAnimRunning, running);
        EXPECT_EQ(s.engine->halvernReactorPreviousAnim, previous);
        EXPECT_EQ(s.keys->animSwitch(), toggle);
    }
};

TEST_F(HalvernModesTest, CruiseBrakeCruiseLanding) {
    HeavyShip s = BuildHeavyShip();
    Frame();
    ExpectState(s, 0, 0, 0, 0);

    Tap(engine::Key::G);  // cruise
    ExpectState(s, 1, 1, 0, 1);
    RunFor(kAllStill, 0.25f);
    ExpectState(s, 1, 0, 1, 1);
    ExpectPosture(s, -35, -35, -90);

    Tap(engine::Key::B);  // brake: supports +80 then -A, so 80 - 2A = +10
    ExpectState(s, 2, 1, 1, 0);
    RunFor(kAllStill, 0.25f);
    ExpectState(s, 0, 0, 2, 0);
    ExpectPosture(s, 10, 0, 0);

    Tap(engine::Key::G);  // cruise again, from +10
    ExpectState(s, 1, 1, 2, 1);
    RunFor(kAllStill, 0.25f);
    ExpectState(s, 1, 0, 1, 1);
    ExpectPosture(s, -25, -35, -90);

    Tap(engine::Key::G);  // landing: the supports jump to -35 at once, then turn to 0
    ExpectState(s, 0, 1, 1, 0);
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorSupportLeft"), -35));
    RunFor(kAllStill, 0.25f);
    ExpectState(s, 0, 0, 0, 0);
    ExpectPosture(s, 0, 0, 0);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(HalvernModesTest, BrakeOnlyAfterACompletedCruise) {
    HeavyShip s = BuildHeavyShip();
    Tap(engine::Key::B);  // at the start: landing with previous 0
    ExpectState(s, 0, 0, 0, 0);

    Tap(engine::Key::G);
    RunFor(kAllStill, 0.25f);
    Tap(engine::Key::G);  // landing
    RunFor(kAllStill, 0.25f);
    ExpectState(s, 0, 0, 0, 0);
    ASSERT_EQ(s.audio->oneShotCount(), 0);
    Tap(engine::Key::B);  // after a landing: nothing
    ExpectState(s, 0, 0, 0, 0);
    ExpectPosture(s, 0, 0, 0);
    EXPECT_EQ(s.audio->oneShotCount(), 0);
}

TEST_F(HalvernModesTest, KeysWhileRunningAreIgnored) {
    HeavyShip s = BuildHeavyShip();
    Tap(engine::Key::G);
    RunFor(8, 0.25f);
    Tap(engine::Key::G);  // cruise still running (until 8 + 6 s)
    Tap(engine::Key::B);
    ExpectState(s, 1, 1, 0, 1);
    RunFor(6, 0.25f);
    ExpectState(s, 1, 0, 1, 1);
    // The running flag is clear while flaps still move; a brake now takes their tweens over: they
    // stop where they are, wait out the brake's delay there and end 90 degrees further on.
    engine::SceneObject& flap = s.Part("reactorRightForwardFlapA");
    float at = flap.transform().localEulerAngles().x;
    at = at > 180 ? at - 360 : at;
    EXPECT_LT(at, -10);
    EXPECT_GT(at, -80);
    Tap(engine::Key::B);
    ExpectState(s, 2, 1, 1, 0);
    RunFor(2.75f, 0.25f);
    EXPECT_TRUE(TurnedAboutX(flap, at));
    RunFor(kAllStill, 0.25f);
    EXPECT_TRUE(TurnedAboutX(flap, at + 90));
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorLeftForward"), 0));  // its cruise tween had ended: -35 + 35
}

TEST_F(HalvernModesTest, GAndBInOneFrameStartOnlyTheG) {
    HeavyShip s = BuildHeavyShip();
    Tap(engine::Key::G);
    RunFor(kAllStill, 0.25f);
    Tap({engine::Key::G, engine::Key::B});
    ExpectState(s, 0, 1, 1, 0);  // landing; the brake saw the running flag
    EXPECT_EQ(s.audio->oneShotCount(*s.soundOff), 1);
}

// ---- The brake's end with equal durations: both left units end in the same frame

TEST_F(HalvernModesTest, BrakeEndsInLandingWithPreviousModeTwo) {
    HeavyShip s = BuildHeavyShip();
    s.engine->halvernReactorAnimSwitch = 1;
    s.engine->HalvernReactorAnimStart();
    RunFor(kAllStill, 0.25f);
    s.engine->halvernReactorAnimSwitch = 2;
    s.engine->HalvernReactorAnimStart();
    RunFor(2.75f, 0.25f);
    ExpectState(s, 2, 1, 1, 0);
    Frame(0.25f);  // 3 s: supports, both left units and the end of the brake
    EXPECT_EQ(s.engine->halvernReactorAnimRunning, 0);
    EXPECT_EQ(s.engine->halvernReactorAnimSwitch, 0);
    EXPECT_EQ(s.engine->halvernReactorPreviousAnim, 2);
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorSupportLeft"), 45));  // -35 + 80, before the -A
    RunFor(3, 0.25f);
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorSupportLeft"), 10));
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorSupportRight"), 10));
}

// ---- Per-frame particles and pitch

struct ModeEffects {
    int mode;
    float afterburnerTarget, afterburnerRate;
    float smokeTarget, smokeRate;
    float pitchTarget;
};

void PrintTo(const ModeEffects& c, std::ostream* os) {
    *os << "mode " << c.mode;
}

class HalvernEffectsTest : public CraftWorld, public ::testing::WithParamInterface<ModeEffects> {};

TEST_P(HalvernEffectsTest, StartSpeedsAndPitchFollowTheMode) {
    const ModeEffects& c = GetParam();
    HeavyShip s = BuildHeavyShip([](Halvern_SwitchEngine_01& e) {
        e.reactorAfterburnerStrengh = 40;
        e.reactorSmokeStrengh = 20;
    });
    s.engine->halvernReactorAnimSwitch = c.mode;  // the effects follow the mode value, nothing else
    const float dt = 0.05f;
    float burner = 0, smoke = 0, pitch = 1;
    for (int i = 0; i < 40; ++i) {
        Frame(dt);
        burner += (c.afterburnerTarget - burner) * dt * c.afterburnerRate;
        smoke += (c.smokeTarget - smoke) * dt * c.smokeRate;
        pitch += (c.pitchTarget - pitch) * dt * 0.15f;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(s.afterburners[i]->startSpeed, burner, 1e-3f);
        EXPECT_NEAR(s.smoke[i]->startSpeed, smoke, 1e-3f);
    }
    EXPECT_NEAR(s.audio->pitch(), pitch, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, HalvernEffectsTest,
                         ::testing::Values(ModeEffects{0, 0, 0.05f, 20, 0.2f, 1},
                                           ModeEffects{1, 40, 1.65f, 0, 0.17f, 3},
                                           ModeEffects{2, 40, 1.65f, 0, 0.17f, 1}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.mode); });

TEST_F(HalvernModesTest, ModeChangeTurnsTheEffectsAroundAtOnce) {
    HeavyShip s = BuildHeavyShip();
    RunFor(5, 0.1f);  // landing: smoke rises toward 60
    const float smoke = s.smoke[0]->startSpeed;
    EXPECT_GT(smoke, 20);
    EXPECT_EQ(s.afterburners[0]->startSpeed, 0);
    Tap(engine::Key::G, 0.1f);  // cruise: parts wait for their delays, the effects do not
    EXPECT_EQ(s.engine->halvernReactorAnimSwitch, 1);
    Frame(0.1f);  // the controller's first update since (it runs before the keys)
    EXPECT_NEAR(s.afterburners[0]->startSpeed, 60 * 0.165f, 1e-3f);
    EXPECT_LT(s.smoke[0]->startSpeed, smoke);
    EXPECT_GT(s.audio->pitch(), 1.0f);
}

TEST_F(HalvernModesTest, FirstEnableStartsTheEngineSoundAndZeroesOnlyTheAfterburners) {
    HeavyShip s = BuildHeavyShip([](Halvern_SwitchEngine_01& e) {
        e.reactorAfterburnerA->startSpeed = 12;
        e.reactorSmokeA->startSpeed = 7;
    });
    EXPECT_EQ(s.audio->clip().get(), s.engineSound);
    EXPECT_TRUE(s.audio->isPlaying());
    for (engine::ParticleSystem* p : s.afterburners)
        EXPECT_EQ(p->startSpeed, 0);
    EXPECT_EQ(s.smoke[0]->startSpeed, 7);
    s.audio->Stop();
    s.audio->playOnAwake = false;
    s.afterburners[0]->startSpeed = 5;
    s.root->SetActive(false);
    s.root->SetActive(true);  // only the first enable sets up
    EXPECT_FALSE(s.audio->isPlaying());
    EXPECT_EQ(s.afterburners[0]->startSpeed, 5);
}

// ---- The door

TEST_F(HalvernModesTest, DoorOpensRelativelyAndClosesFromNinety) {
    HeavyShip s = BuildHeavyShip();
    engine::SceneObject& door = s.Part("shipHangarDoorA");
    door.transform().SetLocalEulerAngles({-20, 0, 0});  // authored a little open the other way
    Tap(engine::Key::H);
    EXPECT_EQ(s.engine->halvernHangarAnimASwitch, 1);
    EXPECT_EQ(s.engine->halvernHangarAnimARunning, 1);
    EXPECT_EQ(s.audio->oneShotCount(*s.hangarSound), 1);
    RunFor(2.5f, 0.25f);  // a quarter of 10 s, in-out cubic
    EXPECT_TRUE(TurnedAboutX(door, -20 + 90 * tween::Evaluate(Ease::InOutCubic, 0.25f)));
    Tap(engine::Key::H);  // ignored while it moves
    EXPECT_EQ(s.engine->halvernHangarAnimASwitch, 1);
    RunFor(7.25f, 0.25f);
    EXPECT_EQ(s.engine->halvernHangarAnimARunning, 0);
    EXPECT_TRUE(TurnedAboutX(door, 70));

    Tap(engine::Key::H);  // closes: to 90 at once, then to 0
    EXPECT_EQ(s.engine->halvernHangarAnimASwitch, 0);
    EXPECT_TRUE(TurnedAboutX(door, 90));
    RunFor(9.75f, 0.25f);
    EXPECT_EQ(s.engine->halvernHangarAnimARunning, 1);
    Frame(0.25f);
    EXPECT_EQ(s.engine->halvernHangarAnimARunning, 0);
    EXPECT_TRUE(TurnedAboutX(door, 0));
    EXPECT_EQ(s.engine->halvernReactorAnimRunning, 0);  // the door is no mode
}

// ---- Missing references

TEST_F(HalvernModesTest, MissingPartStopsTheChoreographyThereAndTheGameGoesOn) {
    HeavyShip s = BuildHeavyShip("reactorLeftBackward");
    Tap(engine::Key::G);
    EXPECT_EQ(Errors(), 1) << LogText();
    EXPECT_EQ(s.audio->oneShotCount(*s.soundOn), 1);  // the sound comes first
    // Rows before the missing one started, rows after it did not.
    EXPECT_TRUE(
        tween::Tween::IsTweening(s.Part("reactorLeftForward").transform(), tween::TweenKind::LocalEulerX));
    EXPECT_FALSE(
        tween::Tween::IsTweening(s.Part("reactorRightForward").transform(), tween::TweenKind::LocalEulerX));
    RunFor(kAllStill, 0.25f);
    EXPECT_EQ(s.engine->halvernReactorAnimRunning, 0);  // the left forward unit's callback still came
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorSupportLeft"), -35));
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorLeftForward"), -35));
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorRightForward"), 0));
    EXPECT_TRUE(TurnedAboutX(s.Part("reactorLeftBackwardFlapA"), 0));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(HalvernModesTest, MissingAudioSourceIsAnErrorEveryFrame) {
    engine::SceneObject& o = Make("Bare");
    o.SetActive(false);
    o.AddComponent<Halvern_SwitchEngine_01>();
    o.AddComponent<Halvern_Example_Keys_01>();
    o.SetActive(true);
    EXPECT_EQ(Errors(), 1);
    Frames(3);
    EXPECT_EQ(Errors(), 4);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "Halvern_SwitchEngine_01")) << LogText();
}

}  // namespace
}  // namespace kosmara::testing
