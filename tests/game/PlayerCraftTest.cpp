// Player craft binding: the markers' assembly, PlayerController's fire, switch, simple-control and touch
// regions, and PlayerManager's cockpit camera registration.
#include "game/PlayerController.h"

#include "CombatWorld.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/FlightAI.h"
#include "game/FlightSystem.h"
#include "game/HPControl.h"
#include "game/Plane_AI.h"
#include "game/Plane_Player.h"
#include "game/PlayerDead.h"
#include "game/PlayerManager.h"
#include "kit/CockpitIndicator.h"
#include "kit/DamageManager.h"
#include "kit/Radar.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"

using engine::SceneObject;

namespace {

// The tests share one pattern: a marker type assembles a craft, a test presses its controls by
// direct call or by message, frames are stepped, and the result is read from component state or
// from the number of shot objects in the world. Links that the craft takes up at start, such as
// its launchers, flight model and view switcher, are read only after a first Frame(). Cases that
// must hold at creation leave that frame out.
class PlayerCraftTest : public kosmara::testing::CombatWorld {
protected:
    SceneObject& Player() { return MakeCraft<Plane_Player>("Player"); }
    // A gun on the craft whose shots are empty objects named after the gun.
    WeaponLauncher& Gun(SceneObject& craft, const std::string& name) {
        // The template's name is the key that Shots() searches by, so both must build it with the
        // same "Shot" suffix. Tests expect a count of 0 before firing, so the template itself must
        // not be found by that search.
        SceneObject& shot = Template(name + "Shot");
        WeaponLauncher& l = Make(name, &craft).AddComponent<WeaponLauncher>();
        l.Projectile = &shot;
        l.InfiniteAmmo = true;
        // With no interval and no ammo limit, a held trigger gives one shot per frame, which lets
        // the tests equate shots with frames.
        l.FireInterval = 0;
        return l;
    }
    // The count covers every shot still in the world, so it accumulates over a test. The cast to
    // int avoids signed and unsigned comparisons in the expectations.
    int Shots(const std::string& gun) { return static_cast<int>(world->FindAllByName(gun + "Shot").size()); }
};

TEST_F(PlayerCraftTest, HPControlHoldsAThousandHitPointsForTheEditorAndDoesNothing) {
    SceneObject& craft = Player();
    HPControl& hp = craft.AddComponent<HPControl>();
    EXPECT_EQ(hp.HP, 1000);
    // Read from the craft rather than written as a number, so the check holds whatever the default
    // armour is.
    const int32_t armour = craft.GetComponent<DamageManager>()->HP;
    hp.HP = 5;
    Frames(3);
    EXPECT_EQ(hp.HP, 5);
    EXPECT_EQ(craft.GetComponent<DamageManager>()->HP, armour);  // the kit's hit points are its own
    // The lookup by name must give the very same type record as the class itself, hence the
    // pointer comparison.
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find("HPControl");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, &HPControl::StaticType());
}

TEST_F(PlayerCraftTest, PlayerMarkerAssemblesTheWholeCraft) {
    SceneObject& o = Player();
    EXPECT_NE(o.GetComponent<PlayerManager>(), nullptr);
    EXPECT_NE(o.GetComponent<PlayerController>(), nullptr);
    EXPECT_NE(o.GetComponent<CockpitIndicator>(), nullptr);
    EXPECT_NE(o.GetComponent<Radar>(), nullptr);
    EXPECT_NE(o.GetComponent<PlayerDead>(), nullptr);
    EXPECT_NE(o.GetComponent<FlightSystem>(), nullptr);
    EXPECT_NE(o.GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_NE(o.GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(o.GetComponent<DamageManager>(), nullptr);
    EXPECT_NE(o.GetComponent<WeaponController>(), nullptr);
    // A player craft must not also carry the autopilot. The AI marker's test checks the opposite
    // exclusion, that it brings no PlayerManager.
    EXPECT_EQ(o.GetComponent<FlightAI>(), nullptr);
}

TEST_F(PlayerCraftTest, AIMarkerAssemblesAnAutopilotCraft) {
    SceneObject& o = MakeCraft<Plane_AI>("Enemy");
    EXPECT_NE(o.GetComponent<FlightAI>(), nullptr);
    EXPECT_NE(o.GetComponent<FlightSystem>(), nullptr);
    EXPECT_NE(o.GetComponent<DamageManager>(), nullptr);
    EXPECT_EQ(o.GetComponent<PlayerManager>(), nullptr);
    // The components are there as soon as the marker is added, but the AutoPilot flag is checked
    // only once a frame has run.
    Frame();
    EXPECT_TRUE(o.GetComponent<FlightSystem>()->AutoPilot);
}

TEST_F(PlayerCraftTest, ManagerTakesItsSiblingsOnCreation) {
    SceneObject& o = Player();
    PlayerManager& m = *o.GetComponent<PlayerManager>();
    // No frame has run yet, so these references must be filled at creation and not at start.
    EXPECT_EQ(m.PlayerControl.get(), o.GetComponent<PlayerController>());
    EXPECT_EQ(m.Indicate.get(), o.GetComponent<CockpitIndicator>());
}

TEST_F(PlayerCraftTest, HoldingFireLaunchesOnEveryFrameUntilReleased) {
    SceneObject& o = Player();
    Gun(o, "Gun");
    PlayerController& pc = *o.GetComponent<PlayerController>();
    Frame();
    EXPECT_EQ(Shots("Gun"), 0);
    o.SendMessage("FireOn");  // as the fire button's press does
    EXPECT_TRUE(pc.onfire);
    // A single FireOn message is enough for all four frames, because onfire stays set until
    // FireOff clears it.
    Frames(4);
    EXPECT_EQ(Shots("Gun"), 4);
    o.SendMessage("FireOff");
    // Since the count is cumulative, staying at 4 means these three frames launched nothing.
    Frames(3);
    EXPECT_EQ(Shots("Gun"), 4);
}

TEST_F(PlayerCraftTest, FireReachesTheKitEvenWhenInactive) {
    SceneObject& o = Player();
    Gun(o, "Gun");
    PlayerController& pc = *o.GetComponent<PlayerController>();
    // Active does not gate the trigger. The two frames still give two shots, so the very first
    // frame after FireOn launches too.
    pc.Active = false;
    pc.FireOn();
    Frames(2);
    EXPECT_EQ(Shots("Gun"), 2);
}

TEST_F(PlayerCraftTest, FireUsesTheCurrentWeaponAndChangeWeaponWraps) {
    SceneObject& o = Player();
    Gun(o, "A");
    Gun(o, "B");
    Gun(o, "C");
    PlayerController& pc = *o.GetComponent<PlayerController>();
    WeaponController& wc = *o.GetComponent<WeaponController>();
    Frame();
    // The three child guns are collected by the first frame. The size is asserted because the wrap
    // below depends on there being exactly three.
    ASSERT_EQ(wc.Launchers.size(), 3u);
    // Two switches step the index 0, 1, 2 and stop on the last launcher, C.
    pc.ChangeWeapon();
    pc.ChangeWeapon();
    EXPECT_EQ(wc.CurrentIndex, 2);
    pc.FireOn();
    Frame();
    EXPECT_EQ(Shots("C"), 1);
    o.SendMessage("ChangeWeapon");  // the switch button: from the last launcher back to the first
    EXPECT_EQ(wc.CurrentIndex, 0);
    // Fire is still held from before the switch, so this frame launches from A. B was current only
    // between two switches with no frame in between, so it never fired.
    Frame();
    EXPECT_EQ(Shots("A"), 1);
    EXPECT_EQ(Shots("B"), 0);
}

TEST_F(PlayerCraftTest, WithoutWeaponControlFireAndSwitchDoNothing) {
    SceneObject& o = Player();
    PlayerController& pc = *o.GetComponent<PlayerController>();
    Frame();
    // Cleared after the first frame, so start-up has already run and the calls below meet a null
    // weapon control.
    o.GetComponent<FlightSystem>()->WeaponControl = nullptr;
    pc.FireOn();
    pc.ChangeWeapon();
    // FireOn leaves the trigger held, so these frames also run the per-frame launch without a
    // weapon control.
    Frames(2);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerCraftTest, SimpleControlReachesTheFlightModelOnTheNextFrame) {
    SceneObject& o = Player();
    PlayerController& pc = *o.GetComponent<PlayerController>();
    FlightSystem& f = *o.GetComponent<FlightSystem>();
    Frame();
    EXPECT_FALSE(f.SimpleControl);
    pc.SimpleControl = true;
    // Writing the controller's field does not touch the flight model; the value is carried over
    // during the next frame, in both directions.
    EXPECT_FALSE(f.SimpleControl);
    Frame();
    EXPECT_TRUE(f.SimpleControl);
    pc.SimpleControl = false;
    Frame();
    EXPECT_FALSE(f.SimpleControl);
}

TEST_F(PlayerCraftTest, StartTakesTheFlightModelViewSwitcherAndVelocityMode) {
    // The switcher is created before the craft's first frame, so it is there to be found when the
    // controller starts.
    ViewSwitcher& view = MakeWith<ViewSwitcher>("Views");
    SceneObject& o = Player();
    // Set before the first frame because the controller records the mode it finds at start; this
    // false is what directVelocityBackup() returns below.
    o.GetComponent<FlightSystem>()->DirectVelocity = false;
    PlayerController& pc = *o.GetComponent<PlayerController>();
    EXPECT_FALSE(pc.camera);
    Frame();
    EXPECT_EQ(pc.flightSystem(), o.GetComponent<FlightSystem>());
    EXPECT_EQ(pc.view(), &view);
    EXPECT_FALSE(pc.directVelocityBackup());
    EXPECT_TRUE(pc.camera);
    EXPECT_TRUE(pc.Active);
}

// A screen size and the regions expected for it, each rect given as x, y, width, height. The left
// half is split into a control area of height minus 100 and a 100-high switch strip, and the right
// half is the fire area. The slice strip, 50 high, overlaps the control area. At width 801 the
// half is 400, so the fire area ends at 800 and the last column belongs to no region.
struct ScreenCase {
    int width, height;
    engine::Rect controller, fire, sw, slice;
};

class PlayerTouchTest : public PlayerCraftTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(PlayerTouchTest, TouchRegionsSplitTheScreen) {
    const ScreenCase& c = GetParam();
    // The size must be in place before the first frame, after which the regions are compared.
    world->screen().width = c.width;
    world->screen().height = c.height;
    PlayerController& pc = *Player().GetComponent<PlayerController>();
    Frame();
    EXPECT_EQ(pc.controllerArea().rect(), c.controller);
    EXPECT_EQ(pc.fireArea().rect(), c.fire);
    EXPECT_EQ(pc.switchArea().rect(), c.sw);
    EXPECT_EQ(pc.sliceArea().rect(), c.slice);
    // With no touch the fire area's slide value rests at its centre, (1440, 540) on the 1920 by
    // 1080 screen.
    EXPECT_EQ(pc.fireArea().slideValue(), c.fire.center());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayerTouchTest,
    ::testing::Values(
        ScreenCase{1920, 1080, {0, 0, 960, 980}, {960, 0, 960, 1080}, {0, 980, 960, 100}, {0, 0, 960, 50}},
        // An odd width: the half is rounded down.
        ScreenCase{801, 600, {0, 0, 400, 500}, {400, 0, 400, 600}, {0, 500, 400, 100}, {0, 0, 400, 50}}),
    [](const ::testing::TestParamInfo<ScreenCase>& info) {
        // Gives test names such as 801x600. GoogleTest requires these to be unique, so two cases
        // may not share a size.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(PlayerCraftTest, CockpitCamerasJoinAfterTheSwitchersOwnInOrderSkippingEmptyEntries) {
    SceneObject& main = Make("Main Camera");
    main.AddComponent<engine::Camera>();
    ViewSwitcher& view = MakeWith<ViewSwitcher>("Views");
    // Listed before the first frame, so the cockpit cameras have an existing entry to be appended
    // after.
    view.Cameras.emplace_back(main);
    SceneObject& o = Player();
    SceneObject& front = Make("Front", &o);
    SceneObject& back = Make("Back", &o);
    CockpitIndicator& indicator = *o.GetComponent<CockpitIndicator>();
    // The empty entry in the middle must be passed over without ending the walk: one camera of the
    // switcher's own plus two real ones makes three.
    indicator.CockpitCameras = {&front.AddComponent<engine::Camera>(), nullptr,
                                &back.AddComponent<engine::Camera>()};
    Frame();
    ASSERT_EQ(view.Cameras.size(), 3u);
    EXPECT_EQ(view.Cameras[0].get(), &main);
    // The switcher lists scene objects while the indicator lists Camera components, so the
    // comparison is with the cameras' owners.
    EXPECT_EQ(view.Cameras[1].get(), &front);
    EXPECT_EQ(view.Cameras[2].get(), &back);
}

TEST_F(PlayerCraftTest, NoViewSwitcherOrNoCockpitCamerasRegisterNothing) {
    SceneObject& o = Player();
    SceneObject& front = Make("Front", &o);
    o.GetComponent<CockpitIndicator>()->CockpitCameras = {&front.AddComponent<engine::Camera>()};
    Frame();
    EXPECT_EQ(Errors(), 0);

    ViewSwitcher& view = MakeWith<ViewSwitcher>("Views");
    Player();  // its indicator lists no cameras
    Frame();
    // The first craft is still in the world with a camera listed, so an empty list also shows that
    // it does not register late with a switcher created after its start.
    EXPECT_TRUE(view.Cameras.empty());
}

}  // namespace
