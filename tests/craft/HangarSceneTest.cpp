// The authored Hangar scene: both ships load wired up, the keyboard drives them (G both at once), the
// heavy ship hovers, and nothing logs an error.
#include <gtest/gtest.h>

#include "CraftWorld.h"
#include "craft/Halvern_Joystick_01.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"

namespace kosmara::testing {
namespace {

using engine::Key;

// Drives the loaded Hangar scene with simulated key presses and checks where the ships' parts,
// switches and particles end up. SetUp loads the scene, runs a frame and looks up the three
// scripts, whose public fields the tests then read directly. One test follows the animations
// through a cruise phase and a landing phase, the other lets the hovering ship find its balance
// height. Both finish by checking that no error was logged.
class HangarSceneTest : public CraftWorld {
protected:
    void SetUp() override {
        world->scenes().Load("Hangar");
        Frame();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against the
        // wrong scene or with null script pointers.
        ASSERT_EQ(world->scenes().ActiveName(), "Hangar") << LogText();
        heavy = world->FindFirst<Halvern_SwitchEngine_01>();
        fighter = world->FindFirst<Corvane_SwitchEngine_01>();
        hover = world->FindFirst<Halvern_Joystick_01>();
        ASSERT_TRUE(heavy && fighter && hover);
    }
    engine::SceneObject& Find(const char* path) {
        engine::SceneObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    Halvern_SwitchEngine_01* heavy = nullptr;
    Corvane_SwitchEngine_01* fighter = nullptr;
    Halvern_Joystick_01* hover = nullptr;
};

TEST_F(HangarSceneTest, GStartsTheCruiseAndTheGearAndEveryOtherKeyItsOwnPart) {
    Tap(Key::G);
    EXPECT_EQ(heavy->halvernReactorAnimSwitch, 1);
    EXPECT_EQ(heavy->halvernReactorAnimRunning, 1);
    EXPECT_EQ(fighter->corvaneAnimSwitch, 5);
    EXPECT_EQ(fighter->corvaneAnimCRunning, 1);
    Tap({Key::F, Key::C, Key::R, Key::H});
    RunFor(20, 0.1f);
    // The finished animation clears the running flag and leaves its number, 1, as the previous
    // one. The angles below are therefore final poses, not moments within a turn.
    EXPECT_EQ(heavy->halvernReactorAnimRunning, 0);
    EXPECT_EQ(heavy->halvernReactorPreviousAnim, 1);
    EXPECT_TRUE(TurnedAboutX(Find("Halvern_01/ReactorSupportRight"), -35));
    EXPECT_TRUE(TurnedAboutX(Find("Halvern_01/ReactorSupportRight/ReactorRightBackward/FlapD"), -90));
    EXPECT_TRUE(TurnedAboutX(Find("Halvern_01/Hull/HangarDoorA"), 90));
    EXPECT_TRUE(TurnedAbout(Find("Corvane_01/WingLeft"), {0, 90, 0}));
    EXPECT_TRUE(TurnedAbout(Find("Corvane_01/WingRight"), {0, -90, 0}));
    EXPECT_TRUE(TurnedAboutX(Find("Corvane_01/CockpitGlass"), 90));
    EXPECT_TRUE(TurnedAboutX(Find("Corvane_01/GearC"), 90));
    EXPECT_EQ(fighter->corvaneAfterburnerOn, 1);
    auto* flame = Find("Corvane_01/AfterburnerB").GetComponent<engine::ParticleSystem>();
    EXPECT_GT(flame->startLifetime, 40);
    auto* burner = Find("Halvern_01/ReactorSupportLeft/ReactorLeftBackward/Afterburner")
                       .GetComponent<engine::ParticleSystem>();
    // Compared with a tolerance because the speed is a float reached over many frames; the
    // particle count then shows that the burner really emits.
    EXPECT_NEAR(burner->startSpeed, 60, 0.1f);
    EXPECT_GT(burner->particleCount(), 0);

    Tap(Key::B);  // brake, then landing mode with the supports at +10
    RunFor(20, 0.1f);
    // The landing phase starts from the cruise pose, so the supports must travel from -35 to +10.
    // Ending with switch 0 and previous animation 2 shows that the whole sequence ran.
    EXPECT_EQ(heavy->halvernReactorAnimSwitch, 0);
    EXPECT_EQ(heavy->halvernReactorPreviousAnim, 2);
    EXPECT_TRUE(TurnedAboutX(Find("Halvern_01/ReactorSupportLeft"), 10));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(HangarSceneTest, TheHeavyShipLiftsOffTheFloorAndSettlesBelowItsEffectiveHeight) {
    engine::SceneObject& ship = Find("Halvern_01");
    const float floor = ship.transform().position().y;
    world->input().PressKey(Key::LeftShift);
    Frames(6);  // 6 x 2.5 = 15 of lift against 9.81 of gravity
    // Released before the long run, because the balance height checked below holds only for a
    // force that stays at 15.
    world->input().ReleaseKey(Key::LeftShift);
    EXPECT_NEAR(hover->EngineForce, 15, 1e-4f);
    RunFor(40);
    EXPECT_FALSE(hover->IsOnGround);
    // 15 x (1 - h / 100) = 9.81 where the lift holds the ship: h = 34.6.
    EXPECT_NEAR(ship.transform().position().y, 100 * (1 - 9.81f / 15), 2) << "from " << floor;
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace kosmara::testing
