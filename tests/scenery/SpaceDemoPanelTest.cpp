// The "SpaceDemo" scene's space scenes, switcher and demo panel as shipped: the first scene at start, F1
// and F2, the toggles on the shipped dust, fog and asteroid field, and a second load of the scene in the
// same process keeping the class-wide list.
#include "SceneryTestSupport.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"
#include "scenery/AsteroidField.h"
#include "scenery/SpaceSceneSwitcher.h"

using engine::SceneObject;
using namespace Vantrel::Kosmara;

namespace {

// Loads the shipped scene into the test world and drives it only through simulated keys and
// clicks, then looks up the resulting objects by name. Nothing is wired by hand, so a wrong
// reference or name in the scene itself shows up here.
class SpaceDemoPanelTest : public kosmara::testing::SceneryTest {
protected:
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // end the test as well.
    void Open() {
        world->scenes().Load("SpaceDemo");
        Frame();
        ASSERT_EQ(world->scenes().ActiveName(), "SpaceDemo") << LogText();
        Frame();
    }
    // Names of the space scenes that are shown.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        // The lookup leaves out inactive objects by default, so no activity check is needed. A
        // second copy of a scene would add a second entry and fail a comparison with a one-name
        // list.
        for (const char* name : {"SpaceScene1", "SpaceScene2"})
            for (SceneObject* o : world->FindAllByName(name))
                out.push_back(o->name());
        return out;
    }
    void Key(engine::Key k) {
        world->input().PressKey(k);
        Frame();
        // The release gets its own frame, so the next press of the same key starts from the up
        // state.
        world->input().ReleaseKey(k);
        Frame();
    }
    void Click(float x, float y) {
        world->input().SetMousePosition({x, y});
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
        Frame();
    }
};

TEST_F(SpaceDemoPanelTest, ScenesSwitchByKeyAndTheTogglesHideTheShippedObjects) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"});
    SceneObject* scene = world->Find("SpaceScene1");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->layer(), 20);
    Key(engine::Key::F2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
    Key(engine::Key::F1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"});

    SceneObject* dust = world->Find("Main Camera/SpaceParticles");
    SceneObject* field = world->Find("SpaceAsteroids");
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(field, nullptr);
    const auto asteroids = field->GetComponent<AsteroidField>()->asteroids();
    ASSERT_FALSE(asteroids.empty());
    // The particles toggle covers y 100 to 125 and the asteroids toggle y 160 to 185, so these two
    // clicks hit one each.
    Click(100, 110);
    Click(100, 170);
    EXPECT_FALSE(dust->activeSelf());
    EXPECT_FALSE(field->activeSelf());
    // activeSelf ignores the parents, so this passes only if the asteroid itself was switched off.
    EXPECT_FALSE(asteroids[0]->object().activeSelf()) << "the field hides its asteroids";
    Click(100, 170);
    EXPECT_TRUE(asteroids[0]->object().activeSelf());
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

TEST_F(SpaceDemoPanelTest, ASecondLoadKeepsTheClassWideListAndShowsTheFirstSceneAgain) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // A copy, so the check after the second load compares with the earlier contents and not the
    // list with itself.
    const auto list = SpaceSceneSwitcher::staticSpaceScenes;
    ASSERT_EQ(list.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(SpaceSceneSwitcher::staticSpaceScenes, list);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene1"});
    // Shows that the kept entries can still be switched to, not just that they compare equal.
    Key(engine::Key::F2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"SpaceScene2"});
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
}

}  // namespace
