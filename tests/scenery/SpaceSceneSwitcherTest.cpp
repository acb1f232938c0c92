// SpaceSceneSwitcher and its demo panel: start-up in both modes, switching by index and by name, the
// class-wide list across scene loads, letter case, duplicate names, the three log texts; the panel's
// controls, keys, camera-mode cycle and visibility toggles.
#include "scenery/SpaceSceneSwitcher.h"

#include <string>
#include <vector>

#include "SceneryTestSupport.h"
#include "engine/content/Scenes.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "scenery/CameraFollow.h"
#include "scenery/SpaceSceneSwitcherDemoGUI.h"

using engine::Ref;
using engine::SceneObject;
using Vantrel::Kosmara::CameraFollow;
using Vantrel::Kosmara::SpaceSceneSwitcher;
using Vantrel::Kosmara::SpaceSceneSwitcherDemoGUI;
using Mode = SpaceSceneSwitcher::Mode;

namespace {

// The adjacent literals join into one string, and the empty-array test compares the whole message,
// so the spaces at the breaks matter.
const char* kEmptyArray =
    "No Space Scene Prefabs configured for the Space Scene array. Populate array in the inspector with Space "
    "Scene prefabs from the Project window. Note! You have to create Prefabs(!) of the space scenes - you "
    "cannot "
    "assign Ostro Scenes to the array.";
// Also logged for an empty array, because the default index 0 is not below a count of 0.
const char* kStartIndex =
    "Scene Index Load First value is greater than the number of Space Scene prefabs in the array. Loading "
    "scene "
    "with index 0 instead.";
// The name goes in unquoted and unchanged, so a trailing space in it is part of the expected text.
std::string NotFound(const std::string& name) {
    return "Tried to switch to a space scene named " + name +
           " but the scene was not found. Ensure that you configured the array on the SpaceSceneSwitcher "
           "prefab "
           "correctly and that you typed the name of the space scene prefab correctly (case sensitive) for "
           "the "
           "Switch function call";
}

// Builds scene templates and starts switchers on them, then checks two views of the result: the
// instances found in the world and the switcher's class-wide state, which does not belong to any
// one switcher object.
class SpaceSceneSwitcherTest : public kosmara::testing::SceneryTest {
protected:
    SpaceSceneSwitcherTest() {
        // The order fixes the indices used throughout: 0 is SpaceScene1, 1 is SpaceScene2 and 2 is
        // SpaceScene3.
        for (const char* name : {"SpaceScene1", "SpaceScene2", "SpaceScene3"})
            scenes.emplace_back(Scene(name));
    }

    SceneObject& Scene(const std::string& name) {
        SceneObject& t = Template(name);
        // Every template gets a child of the same name, which lets a test check that switching by
        // name does not reach into children.
        SceneObject::CreateChild(t, "Nebula");
        return t;
    }
    // A switcher made inactive, configured by `setup`, then started.
    SpaceSceneSwitcher& Switcher(Mode mode, std::vector<Ref<SceneObject>> array, int first = 0) {
        SceneObject& o = Make("SpaceSceneSwitcher");
        // Keeps start-up from running on default values before the mode, the array and the first
        // index are set.
        o.SetActive(false);
        auto& s = o.AddComponent<SpaceSceneSwitcher>();
        s.mode = mode;
        // The array came in by value, so moving it leaves the fixture's own list intact for later
        // comparisons.
        s.spaceScenes = std::move(array);
        s.sceneIndexLoadFirst = first;
        // Start-up runs inside this call, which is why tests can check instances and logs straight
        // after it without a frame.
        o.SetActive(true);
        return s;
    }
    // The live instances of a scene, and which of them are active.
    std::vector<SceneObject*> Instances(const std::string& name) const {
        // Load-all mode keeps its unshown instances inactive, so they must be included. Templates
        // are not found this way, so a count of 1 means one instance.
        return world->FindAllByName(name, /*includeInactive=*/true);
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // Results come in this fixed order whatever the creation order, and a scene with two
        // active instances is listed twice.
        for (const char* name : {"SpaceScene1", "SpaceScene2", "SpaceScene3"})
            for (SceneObject* o : world->FindAllByName(name, true))
                if (o->activeSelf()) out.push_back(name);
        return out;
    }
    engine::World& w() { return *world; }

    std::vector<Ref<SceneObject>> scenes;
};

TEST_F(SpaceSceneSwitcherTest, OnDemandShowsTheFirstSceneAndEverySwitchMakesAFreshInstance) {
    // First index 1 means SpaceScene2, so the test cannot pass by falling back to scene 0.
    Switcher(Mode::LOAD_ON_DEMAND, scenes, 1);
    ASSERT_EQ(Instances("SpaceScene2").size(), 1u);
    SceneObject* first = Instances("SpaceScene2")[0];
    EXPECT_EQ(first->transform().position(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(SpaceSceneSwitcher::currentSpaceScene.get(), first);
    EXPECT_EQ(SpaceSceneSwitcher::staticMode, Mode::LOAD_ON_DEMAND);

    SpaceSceneSwitcher::Switch(w(), std::string("SpaceScene2"));  // the one already shown
    // Lets the old instance go before counting; only the new one may remain.
    Frame();
    ASSERT_EQ(Instances("SpaceScene2").size(), 1u);
    EXPECT_NE(Instances("SpaceScene2")[0], first) << "destroyed and made again";

    SpaceSceneSwitcher::Switch(w(), 2);
    Frame();
    // On-demand mode keeps no hidden copy: the previous scene is gone even from a search that
    // includes inactive objects.
    EXPECT_TRUE(Instances("SpaceScene2").empty());
    EXPECT_EQ(Instances("SpaceScene3").size(), 1u);
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

TEST_F(SpaceSceneSwitcherTest, LoadAllMakesEveryInstanceAndKeepsExactlyTheRequestedOneActive) {
    Switcher(Mode::LOAD_ALL_AT_STARTUP, scenes);
    EXPECT_EQ(SpaceSceneSwitcher::hSpaceScenes.size(), 3u);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"});
    SpaceSceneSwitcher::Switch(w(), std::string("SpaceScene3"));
    // Checked without a frame, since in this mode a switch only changes which instance is active.
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene3"});
    SpaceSceneSwitcher::Switch(w(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
    // Gives any delayed destruction or creation a chance to happen before the counts are taken.
    Frame();
    for (const char* name : {"SpaceScene1", "SpaceScene2", "SpaceScene3"})
        EXPECT_EQ(Instances(name).size(), 1u) << "switching makes nothing new";
}

TEST_F(SpaceSceneSwitcherTest, MessagesReachTheIndexAndTheNameSwitch) {
    SpaceSceneSwitcher& s = Switcher(Mode::LOAD_ALL_AT_STARTUP, scenes);
    // The type of the payload picks the switch: the int 2 is an index and gives SpaceScene3, while
    // a std::string is taken as a name.
    EXPECT_TRUE(s.object().SendMessage("Switch", 2));
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene3"});
    EXPECT_TRUE(s.object().SendMessage("Switch", std::string("SpaceScene2")));
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(SpaceSceneSwitcherTest, NamesCompareExactlyAndAMissWarnsAndChangesNothing) {
    Switcher(Mode::LOAD_ALL_AT_STARTUP, scenes);
    // Three near misses: wrong letter case, a trailing space, and the name of a child that every
    // scene has.
    for (const std::string name : {"spacescene2", "SpaceScene2 ", "Nebula"}) {
        SpaceSceneSwitcher::Switch(w(), name);
        EXPECT_TRUE(LogHas(engine::LogLevel::Warning, NotFound(name))) << name;
        EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"}) << name;
    }
}

TEST_F(SpaceSceneSwitcherTest, StartIndexAtTheCountWarnsAndShowsSceneZero) {
    // With three templates the last valid index is 2, so 3 is the smallest value that triggers the
    // fallback.
    Switcher(Mode::LOAD_ON_DEMAND, scenes, 3);
    EXPECT_TRUE(LogHas(engine::LogLevel::Warning, kStartIndex));
    EXPECT_EQ(Instances("SpaceScene1").size(), 1u);
}

TEST_F(SpaceSceneSwitcherTest, IndicesOutsideTheClassWideListFailAndChangeNothing) {
    Switcher(Mode::LOAD_ALL_AT_STARTUP, scenes);
    // Just below the range, just past its end, and far outside it.
    for (int index : {-1, 3, 100}) {
        SpaceSceneSwitcher::Switch(w(), index);
        EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"}) << index;
    }
    // One error for each of the three calls, so no failed switch is silent or logged twice.
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "SpaceSceneSwitcher.Switch(-1): the index is out of range"));
}

TEST_F(SpaceSceneSwitcherTest, AnEmptyArrayLogsTheErrorThenTheWarningAndShowsNothing) {
    Switcher(Mode::LOAD_ON_DEMAND, {});
    const auto& entries = world->log().Entries();
    // Fatal, because the lines below index into the entries. The exact count also rules out a
    // third message.
    ASSERT_EQ(entries.size(), 2u) << LogText();
    EXPECT_EQ(entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(entries[0].message, kEmptyArray);
    // The error does not end start-up: the index check still runs, and 0 is not below the empty
    // array's count of 0.
    EXPECT_EQ(entries[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(entries[1].message, kStartIndex);
    EXPECT_TRUE(SpaceSceneSwitcher::staticSpaceScenes.empty());
    EXPECT_FALSE(SpaceSceneSwitcher::currentSpaceScene);
}

TEST_F(SpaceSceneSwitcherTest, TheClassWideListOutlivesASceneLoadAndIndexSwitchesUseIt) {
    Switcher(Mode::LOAD_ON_DEMAND, scenes);
    // Removes the first switcher and its instance, while the class-wide list stays.
    world->scenes().Unload();
    Frame();
    // The next scene's switcher lists other templates; its index still reaches the first list.
    Ref<SceneObject> other1(Scene("Far1")), other2(Scene("Far2"));
    Switcher(Mode::LOAD_ON_DEMAND, {other1, other2}, 1);
    // The second switcher's array does not replace a list that is already filled.
    EXPECT_EQ(SpaceSceneSwitcher::staticSpaceScenes, scenes);
    // Index 1 would be Far2 in the new switcher's own array; the first list makes it SpaceScene2.
    EXPECT_EQ(Instances("SpaceScene2").size(), 1u);
    EXPECT_TRUE(world->FindAllByName("Far2", true).empty());
    // Far1 is in the live switcher's array, yet names are looked up in the class-wide list too, so
    // this is a miss.
    SpaceSceneSwitcher::Switch(w(), std::string("Far1"));
    EXPECT_TRUE(LogHas(engine::LogLevel::Warning, NotFound("Far1")));
}

TEST_F(SpaceSceneSwitcherTest, TwoTemplatesWithOneNameStopStartUpAtTheSecond) {
    Ref<SceneObject> twin(Scene("SpaceScene1"));
    // The twin sits in the middle on purpose: one scene is loaded before the clash and one would
    // come after it.
    Switcher(Mode::LOAD_ALL_AT_STARTUP, {scenes[0], twin, scenes[1]});
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "a space scene named 'SpaceScene1' is already loaded"));
    const auto ones = Instances("SpaceScene1");
    // Both were instantiated: the name clash is noticed only once the second instance exists.
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_FALSE(ones[0]->activeSelf()) << "no switch ran";
    EXPECT_TRUE(ones[1]->activeSelf()) << "the second instance stays as it was made";
    EXPECT_TRUE(Instances("SpaceScene2").empty()) << "the rest is not instantiated";
    // Only the first instance was recorded, so the twin's cannot be reached by a switch.
    EXPECT_EQ(SpaceSceneSwitcher::hSpaceScenes.size(), 1u);
}

TEST_F(SpaceSceneSwitcherTest, SetActiveIgnoresMissingObjects) {
    SceneObject& o = Make("Thing");
    SpaceSceneSwitcher::SetActive(o, false);
    EXPECT_FALSE(o.activeSelf());
    SpaceSceneSwitcher::SetActive(nullptr, true);
    Ref<SceneObject> gone(Make("Gone"));
    // Destroyed at once, so the reference is already stale in the next call; a plain null is
    // covered above.
    world->DestroyImmediate(gone.get());
    SpaceSceneSwitcher::SetActive(gone, true);
    EXPECT_EQ(Errors(), 0);
}

// ---- The demo panel

class SpaceSceneSwitcherDemoGUITest : public SpaceSceneSwitcherTest {
protected:
    // The base constructor has already filled the list of templates. The panel gets its three
    // targets before any frame runs, and the switcher comes last, so SpaceScene1 is showing when
    // the panel is first drawn.
    SpaceSceneSwitcherDemoGUITest() {
        SceneObject& camera = Make("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        follow = &camera.AddComponent<CameraFollow>();
        dust = &Make("SpaceParticles");
        fog = &Make("SpaceFog");
        rocks = &Make("SpaceAsteroids");
        panel = &MakeWith<SpaceSceneSwitcherDemoGUI>("Panel");
        panel->spaceParticles = dust->transform();
        panel->spaceFog = fog->transform();
        panel->spaceAsteroids = rocks->transform();
        Switcher(Mode::LOAD_ALL_AT_STARTUP, scenes);
    }
    // Press and release fall in separate frames so the panel sees each of them. An x of 100 is the
    // middle of the controls, which span 10 to 190.
    void Click(float x, float y) {
        world->input().SetMousePosition({x, y});
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
        Frame();
    }
    void Key(engine::Key k) {
        world->input().PressKey(k);
        Frame();
        world->input().ReleaseKey(k);
        Frame();
    }
    // Keeps drawing order, so tests can address controls by index: 2 is the camera button, 3 to 5
    // are the toggles. The copies stay valid after the next frame redraws the list.
    std::vector<engine::DrawCommand> Controls() const {
        std::vector<engine::DrawCommand> out;
        for (const auto& c : world->gui().drawList())
            if (c.kind == engine::DrawKind::Button || c.kind == engine::DrawKind::Toggle) out.push_back(c);
        return out;
    }

    CameraFollow* follow = nullptr;
    SceneObject* dust = nullptr;
    SceneObject* fog = nullptr;
    SceneObject* rocks = nullptr;
    SpaceSceneSwitcherDemoGUI* panel = nullptr;
};

TEST_F(SpaceSceneSwitcherDemoGUITest, SixControlsWithTheirRectanglesAndLabels) {
    // Set before the frame, because the camera button's label shows the current mode.
    follow->followMode = CameraFollow::FollowMode::ORBIT;
    Frame();
    const auto controls = Controls();
    ASSERT_EQ(controls.size(), 6u);
    struct Expected {
        engine::DrawKind kind;
        float y;
        const char* text;
    };
    // Rows are 30 apart and 25 high, which leaves a gap of 5. The click heights in the other tests
    // follow from this: 110 falls in the row from 100 to 125, and 170 in the one from 160 to 185.
    const Expected expected[] = {
        {engine::DrawKind::Button, 10, "Switch to Scene 1 (F1)"},
        {engine::DrawKind::Button, 40, "Switch to Scene 2 (F2)"},
        {engine::DrawKind::Button, 70, "Camera ORBIT"},
        {engine::DrawKind::Toggle, 100, "Space Particles"},
        {engine::DrawKind::Toggle, 130, "Space Fog"},
        {engine::DrawKind::Toggle, 160, "Space Asteroids"},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(controls[i].kind, expected[i].kind) << i;
        EXPECT_EQ(controls[i].rect, engine::Rect(10, expected[i].y, 180, 25)) << i;
        EXPECT_EQ(controls[i].text, expected[i].text) << i;
    }
    EXPECT_TRUE(controls[3].on && controls[4].on && controls[5].on);
}

TEST_F(SpaceSceneSwitcherDemoGUITest, ButtonsAndKeysSwitchScenes) {
    Frame();
    // Height 50 is in the second button's row, 40 to 65; height 20 below is in the first one's, 10
    // to 35.
    Click(100, 50);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
    Click(100, 20);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"});
    Key(engine::Key::F2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
    Key(engine::Key::F1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"});
    // Both keys in one frame: F1 first, then F2.
    world->input().PressKey(engine::Key::F1);
    world->input().PressKey(engine::Key::F2);
    Frame();
    // The later key wins; handled the other way round, SpaceScene1 would be left showing.
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
}

TEST_F(SpaceSceneSwitcherDemoGUITest, CameraButtonCyclesFromOrbitThroughChaseAndSpectator) {
    follow->followMode = CameraFollow::FollowMode::ORBIT;
    Frame();
    std::vector<std::string> seen;
    // Four clicks go past the end of the cycle: after SPECTATOR comes CHASE again, and ORBIT does
    // not return.
    for (int i = 0; i < 4; ++i) {
        Click(100, 80);
        seen.push_back(Controls()[2].text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Camera CHASE", "Camera SPECTATOR", "Camera CHASE",
                                              "Camera SPECTATOR"}));
}

TEST_F(SpaceSceneSwitcherDemoGUITest, TogglesHideAndShowTheirTargets) {
    Frame();
    Click(100, 110);
    EXPECT_FALSE(dust->activeSelf());
    // Each toggle acts on its own target: hiding the dust leaves the fog alone.
    EXPECT_TRUE(fog->activeSelf());
    Click(100, 140);
    Click(100, 170);
    EXPECT_FALSE(fog->activeSelf());
    EXPECT_FALSE(rocks->activeSelf());
    // The toggle is drawn as off too, so its mark agrees with the hidden object.
    EXPECT_FALSE(Controls()[5].on);
    Click(100, 110);
    EXPECT_TRUE(dust->activeSelf());
    // Only a change is applied: an object switched back on by other code stays on.
    fog->SetActive(true);
    // The fog toggle is still off here. If the panel applied its state on every frame, the fog
    // would be hidden again.
    Frames(3);
    EXPECT_TRUE(fog->activeSelf());
}

}  // namespace
