// The fighter's controller: its three independent animations row by row, their flags and callbacks,
// the keyboard toggles, the afterburner fade, and the order of sound and tweens.
#include "craft/Corvane_SwitchEngine_01.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CraftWorld.h"
#include "engine/input/Input.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenSystem.h"

namespace kosmara::testing {
namespace {

using engine::Key;
using engine::Vector3;
using tween::Ease;

// One animation through its key: the parts' Euler angles halfway (in-out cubic gives exactly half)
// and at the end, from the posture the previous press of the same key left.
struct Animation {
    const char* name;
    Key key;
    int presses;  // 1: the out/open variant from rest; 2: then the back/closed one
    int selector;
    std::vector<std::string> parts;
    std::vector<Vector3> at0;  // right after the press
    std::vector<Vector3> atEnd;
    int32_t Corvane_SwitchEngine_01::*running;
    int callbacks;
};

const Animation kAnimations[] = {
    {"WingsOut",
     Key::F,
     1,
     1,
     {"wingLeft", "wingRight"},
     {{0, 0, 0}, {0, 0, 0}},
     {{0, 50, 0}, {0, -50, 0}},
     &Corvane_SwitchEngine_01::corvaneAnimARunning,
     2},
    {"WingsBack",
     Key::F,
     2,
     0,
     {"wingLeft", "wingRight"},
     {{0, 50, 0}, {0, -50, 0}},
     {{0, 0, 0}, {0, 0, 0}},
     &Corvane_SwitchEngine_01::corvaneAnimARunning,
     2},
    {"CanopyOpens",
     Key::C,
     1,
     3,
     {"cockpitGlass"},
     {{0, 0, 0}},
     {{40, 0, 0}},
     &Corvane_SwitchEngine_01::corvaneAnimBRunning,
     1},
    {"CanopyCloses",
     Key::C,
     2,
     2,
     {"cockpitGlass"},
     {{40, 0, 0}},
     {{0, 0, 0}},
     &Corvane_SwitchEngine_01::corvaneAnimBRunning,
     1},
    {"GearOut",
     Key::G,
     1,
     5,
     {"gearA", "gearB", "gearC"},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
     {{60, 0, 0}, {60, 0, 0}, {60, 0, 0}},
     &Corvane_SwitchEngine_01::corvaneAnimCRunning,
     3},
    {"GearBack",
     Key::G,
     2,
     4,
     {"gearA", "gearB", "gearC"},
     {{60, 0, 0}, {60, 0, 0}, {60, 0, 0}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
     &Corvane_SwitchEngine_01::corvaneAnimCRunning,
     3},
};

void PrintTo(const Animation& a, std::ostream* os) {
    *os << a.name;
}

class CorvaneAnimationTest : public CraftWorld, public ::testing::WithParamInterface<Animation> {
protected:
    Fighter BuildWithAnglesAndTimes() {
        Fighter f = BuildFighter();
        f.engine->wingMoveAngle = 50;
        f.engine->wingMoveTime = 4;
        f.engine->cockpitMoveAngle = 40;
        f.engine->cockpitMoveTime = 3;
        f.engine->gearMoveAngle = 60;
        f.engine->gearMoveTime = 2;
        return f;
    }
    static float Duration(const Animation& a) { return a.key == Key::F ? 4 : a.key == Key::C ? 3 : 2; }
};

TEST_P(CorvaneAnimationTest, RunsItsRowsAndClearsItsFlagAtTheEnd) {
    const Animation& a = GetParam();
    Fighter f = BuildWithAnglesAndTimes();
    Corvane_SwitchEngine_01& e = *f.engine;
    engine::AudioClip& sound = a.key == Key::F   ? *f.wingSound
                               : a.key == Key::C ? *f.cockpitSound
                                                 : *f.gearSound;
    const float duration = Duration(a);
    if (a.presses == 2) {
        Tap(a.key);
        RunFor(duration, 0.25f);
        ASSERT_EQ(e.*a.running, 0);
        RunFor(5, 0.25f);  // the first sound has ended
    }
    Tap(a.key);
    EXPECT_EQ(e.corvaneAnimSwitch, a.selector);
    EXPECT_EQ(e.*a.running, 1);
    EXPECT_EQ(f.audio->oneShotCount(sound), 1);
    EXPECT_EQ(f.audio->oneShotCount(), 1);
    EXPECT_EQ(world->System<tween::TweenSystem>().PendingCallbacks(e), static_cast<size_t>(a.callbacks));
    for (size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_TRUE(TurnedAbout(f.Part(a.parts[i]), a.at0[i])) << "right after the press";

    RunFor(duration / 4, 0.25f);
    const float q = tween::Evaluate(Ease::InOutCubic, 0.25f);
    for (size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_TRUE(TurnedAbout(f.Part(a.parts[i]), a.at0[i] + (a.atEnd[i] - a.at0[i]) * q))
            << "at a quarter";
    RunFor(duration * 3 / 4 - 0.25f, 0.25f);
    EXPECT_EQ(e.*a.running, 1);
    Frame(0.25f);
    EXPECT_EQ(e.*a.running, 0);
    EXPECT_EQ(world->System<tween::TweenSystem>().PendingCallbacks(e), 0u);
    for (size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_TRUE(TurnedAbout(f.Part(a.parts[i]), a.atEnd[i])) << "at the end";
    // The other animations' parts stayed where they were.
    for (const std::string& part : FighterPartFields()) {
        if (std::find(a.parts.begin(), a.parts.end(), part) == a.parts.end()) {
            EXPECT_TRUE(TurnedAbout(f.Part(part), {0, 0, 0})) << part;
        }
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(Animations, CorvaneAnimationTest, ::testing::ValuesIn(kAnimations),
                         [](const auto& info) { return std::string(info.param.name); });

class CorvaneTest : public CraftWorld {};

TEST_F(CorvaneTest, ThreeAnimationsRunTogetherAndAKeyIsIgnoredOnlyWhileItsOwnRuns) {
    Fighter f = BuildFighter();
    Corvane_SwitchEngine_01& e = *f.engine;
    Tap(Key::F);
    Tap(Key::F);  // wings still running: ignored, toggle unchanged
    EXPECT_EQ(f.keys->animASwitch(), 1);
    EXPECT_EQ(e.corvaneAnimSwitch, 1);
    Tap(Key::C);
    Tap(Key::G);
    EXPECT_EQ(e.corvaneAnimARunning, 1);
    EXPECT_EQ(e.corvaneAnimBRunning, 1);
    EXPECT_EQ(e.corvaneAnimCRunning, 1);
    EXPECT_EQ(world->System<tween::TweenSystem>().PendingCallbacks(e), 2u + 1u + 3u);
    RunFor(6.5f, 0.25f);
    EXPECT_EQ(e.corvaneAnimARunning, 0);
    EXPECT_EQ(e.corvaneAnimBRunning, 0);
    EXPECT_EQ(e.corvaneAnimCRunning, 0);
    EXPECT_TRUE(TurnedAbout(f.Part("wingLeft"), {0, 90, 0}));
    EXPECT_TRUE(TurnedAbout(f.Part("wingRight"), {0, -90, 0}));
    EXPECT_TRUE(TurnedAboutX(f.Part("cockpitGlass"), 90));
    for (const char* gear : {"gearA", "gearB", "gearC"})
        EXPECT_TRUE(TurnedAboutX(f.Part(gear), 90)) << gear;
    EXPECT_EQ(f.keys->animASwitch(), 1);
    EXPECT_EQ(f.keys->animBSwitch(), 1);
    EXPECT_EQ(f.keys->animCSwitch(), 1);

    Tap(Key::G);  // gear back, while wings and canopy stay
    EXPECT_EQ(e.corvaneAnimSwitch, 4);
    EXPECT_EQ(f.keys->animCSwitch(), 0);
    RunFor(6, 0.25f);
    EXPECT_TRUE(TurnedAboutX(f.Part("gearB"), 0));
    EXPECT_TRUE(TurnedAboutX(f.Part("cockpitGlass"), 90));
}

TEST_F(CorvaneTest, OutVariantTurnsFromWhereThePartIs) {
    Fighter f = BuildFighter();
    f.Part("wingLeft").transform().SetLocalEulerAngles({0, 10, 0});
    f.Part("wingRight").transform().SetLocalEulerAngles({0, -10, 0});
    Tap(Key::F);
    RunFor(6, 0.25f);
    EXPECT_TRUE(TurnedAbout(f.Part("wingLeft"), {0, 100, 0}));
    EXPECT_TRUE(TurnedAbout(f.Part("wingRight"), {0, -100, 0}));
    Tap(Key::F);  // back: first to the out angle at once, then to 0
    EXPECT_TRUE(TurnedAbout(f.Part("wingLeft"), {0, 90, 0}));
    EXPECT_TRUE(TurnedAbout(f.Part("wingRight"), {0, -90, 0}));
    RunFor(6, 0.25f);
    EXPECT_TRUE(TurnedAbout(f.Part("wingLeft"), {0, 0, 0}));
}

TEST_F(CorvaneTest, ASelectorOfAnotherAnimationLeavesTheFlagSet) {
    Fighter f = BuildFighter();
    f.engine->corvaneAnimSwitch = 4;  // a gear value, given to the wing operation
    f.engine->CorvaneWingAnimStart();
    EXPECT_EQ(f.engine->corvaneAnimARunning, 1);
    EXPECT_EQ(f.audio->oneShotCount(), 0);
    RunFor(10, 0.25f);
    EXPECT_EQ(f.engine->corvaneAnimARunning, 1);
    Tap(Key::F);  // stuck: the keys wait for a flag that nothing clears
    EXPECT_EQ(f.keys->animASwitch(), 0);
    EXPECT_TRUE(TurnedAbout(f.Part("wingLeft"), {0, 0, 0}));
}

TEST_F(CorvaneTest, SoundComesAfterTheTweensSoAMissingPartSilencesIt) {
    Fighter f = BuildFighter("wingRight");
    Tap(Key::F);
    EXPECT_EQ(Errors(), 1) << LogText();
    EXPECT_EQ(f.audio->oneShotCount(), 0);
    EXPECT_EQ(f.engine->corvaneAnimARunning, 1);
    RunFor(6.25f, 0.25f);
    EXPECT_EQ(f.engine->corvaneAnimARunning, 0);  // the left wing's callback still came
    EXPECT_TRUE(TurnedAbout(f.Part("wingLeft"), {0, 90, 0}));
    Tap(Key::C);  // the other animations go on
    EXPECT_EQ(f.audio->oneShotCount(*f.cockpitSound), 1);
    EXPECT_EQ(Errors(), 1);
}

TEST_F(CorvaneTest, AfterburnerSwitchesAtOnceAndItsFlameAndPitchFollow) {
    Fighter f = BuildFighter();
    EXPECT_EQ(f.audio->clip().get(), f.engineSound);
    EXPECT_TRUE(f.audio->isPlaying());
    for (engine::ParticleSystem* p : f.afterburners)
        EXPECT_EQ(p->startLifetime, 0);  // the default 5 was set to 0 on the first enable
    const float speed = f.afterburners[0]->startSpeed;

    const float dt = 0.1f;
    int on = 0;
    float lifetime = 0, pitch = 1;
    auto step = [&] {
        Frame(dt);
        lifetime += ((on ? 60.0f : 0.0f) - lifetime) * dt * 0.25f;
        pitch += ((on ? 3.0f : 1.0f) - pitch) * dt * 0.25f;
    };
    for (int target : {1, 0}) {
        SCOPED_TRACE(target ? "on" : "off");
        world->input().PressKey(Key::R);
        step();  // the controller runs before the keys, so it sees the switch from the next frame
        world->input().ReleaseKey(Key::R);
        on = target;
        EXPECT_EQ(f.engine->corvaneAfterburnerOn, target);
        EXPECT_EQ(f.engine->corvaneEngineOn, target);
        for (int i = 0; i < 60; ++i)
            step();
        for (engine::ParticleSystem* p : f.afterburners)
            EXPECT_NEAR(p->startLifetime, lifetime, 1e-3f);
        EXPECT_NEAR(f.audio->pitch(), pitch, 1e-4f);
        EXPECT_EQ(f.afterburners[0]->startSpeed, speed);  // the heavy ship's knob, not this one's
    }
    EXPECT_GT(lifetime, 0);  // on then off: still on its way down
}

}  // namespace
}  // namespace kosmara::testing
