// Scene loading: the build list, loads at the end of the frame, whole-scene replacement, references
// between roots, failures that keep the current scene, and state that outlives a load.
#include <gtest/gtest.h>

#include <unistd.h>

#include "support/RecordingBehaviour.h"
#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace content_test;
using Strings = std::vector<std::string>;

namespace {

class ScenesTest : public ContentFixture {
protected:
    ScenesTest() {
        ContentCounter::Seen().clear();
        ContentCounter::Created() = 0;
    }
    Strings RootNames() const {
        Strings out;
        for (SceneObject* r : world->roots())
            out.push_back(r->name());
        return out;
    }
};

TEST_F(ScenesTest, TheBuildListComesFromBuildJson) {
    EXPECT_EQ(scenes().BuildList(), (Strings{"Menu", "Level", "Broken"}));
    EXPECT_EQ(scenes().SceneCount(), 3);
    EXPECT_EQ(scenes().BuildIndexOf("Level"), 1);
    EXPECT_EQ(scenes().BuildIndexOf("Unlisted"), -1);
    EXPECT_TRUE(scenes().BuildListErrors().empty());
}

TEST_F(ScenesTest, ALoadTakesEffectAtTheEndOfTheFrame) {
    scenes().Load("Menu");
    EXPECT_TRUE(scenes().HasPendingLoad());
    EXPECT_EQ(scenes().ActiveName(), "");
    EXPECT_TRUE(world->roots().empty());
    Frame();
    EXPECT_EQ(scenes().ActiveName(), "Menu");
    EXPECT_EQ(scenes().ActiveBuildIndex(), 0);
    EXPECT_EQ(RootNames(), (Strings{"Menu"}));
    EXPECT_FALSE(world->roots()[0]->isTemplate());
    EXPECT_EQ(ContentCounter::Seen(), (Strings{"menu:-"}));  // created in the load
    Frame();
    EXPECT_EQ(ContentCounter::Seen(), (Strings{"menu:-", "menu:start"}));  // started in the next frame
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ScenesTest, ALoadRequestedInAHookReplacesTheWholeSceneAtTheEndOfThatFrame) {
    auto& sw = MakeWith<ContentSceneSwitch>("Switch");
    auto& old = MakeWith<kosmara::testing::RecordingBehaviour>("Old");  // updates after the switch
    old.label = "old";
    Frame(0.005f);  // short frames: no physics step
    kosmara::testing::RecordingBehaviour::Record().clear();
    sw.scene = "Level";
    Frame(0.005f);  // the switch asks in OnUpdate; the old scene still finishes this frame
    Strings rec = kosmara::testing::RecordingBehaviour::Record();
    std::erase(rec, "old:OnGui");  // however many GUI passes a frame has
    EXPECT_EQ(rec, (Strings{"old:OnUpdate", "old:OnAfterUpdate", "old:OnDisable", "old:OnDestroy"}));
    EXPECT_EQ(scenes().ActiveName(), "Level");
    EXPECT_EQ(scenes().ActiveBuildIndex(), 1);
    EXPECT_EQ(RootNames(), (Strings{"First", "Second", "Ship"}));
    EXPECT_EQ(world->roots()[2]->transform().position(), Vector3(5, 0, 0));
}

TEST_F(ScenesTest, ReferencesBetweenRootsReachTheLiveCopiesBeforeAnyHookRuns) {
    scenes().Load(1);
    Frame();
    // Each counter saw the other one live and active in its OnCreate.
    EXPECT_EQ(ContentCounter::Seen(), (Strings{"first:second", "second:first"}));
    auto* first = world->roots()[0]->GetComponent<ContentCounter>();
    auto* second = world->roots()[1]->GetComponent<ContentCounter>();
    EXPECT_EQ(first->other.get(), second);
    EXPECT_EQ(second->other.get(), first);
    // Internal references of an instanced template point into the live copy.
    SceneObject* ship = world->roots()[2];
    EXPECT_EQ(ship->GetComponent<ContentProbe>()->muzzle.get(),
              &ship->transform().Find("Gun/Muzzle")->object().transform());
}

TEST_F(ScenesTest, ReloadingGivesFreshObjectsAndStaticStateSurvives) {
    scenes().Load("Menu");
    Frame();
    SceneObject* before = world->roots()[0];
    Ref<SceneObject> keep(before);
    EXPECT_EQ(ContentCounter::Created(), 1);
    scenes().Load(scenes().ActiveName());
    Frame();
    EXPECT_FALSE(keep);  // the old objects are gone
    EXPECT_EQ(RootNames(), (Strings{"Menu"}));
    EXPECT_EQ(ContentCounter::Created(), 2);  // the process-wide count carried over
}

TEST_F(ScenesTest, TheLastRequestOfAFrameWins) {
    scenes().Load(0);
    scenes().Load("Level");
    Frame();
    EXPECT_EQ(scenes().ActiveName(), "Level");
    EXPECT_EQ(RootNames(), (Strings{"First", "Second", "Ship"}));
}

TEST_F(ScenesTest, ABadNameOrIndexIsAnErrorAndNothingChanges) {
    scenes().Load("Menu");
    Frame();
    world->log().ClearEntries();
    scenes().Load("Nope");
    scenes().Load("Unlisted");  // the file exists, but it is not in the build list
    scenes().Load(3);
    scenes().Load(-1);
    scenes().Load("Two\nlines");  // a name from a caller stays on one line of the log
    Frame();
    EXPECT_EQ(
        ErrorLines(),
        (Strings{
            "Scenes.Load(\"Nope\"): no scene of that name in the build list (Menu, Level, Broken); add it "
            "to build.json",
            "Scenes.Load(\"Unlisted\"): no scene of that name in the build list (Menu, Level, Broken); add "
            "it to build.json",
            "Scenes.Load(3): no scene at that build index (the build list has 3)",
            "Scenes.Load(-1): no scene at that build index (the build list has 3)",
            "Scenes.Load(\"Two\\x0Alines\"): no scene of that name in the build list (Menu, Level, Broken); "
            "add it to build.json"}));
    EXPECT_EQ(scenes().ActiveName(), "Menu");
    EXPECT_EQ(RootNames(), (Strings{"Menu"}));
}

TEST_F(ScenesTest, ASceneWithErrorsKeepsTheCurrentScene) {
    scenes().Load("Menu");
    Frame();
    world->log().ClearEntries();
    scenes().Load("Broken");
    EXPECT_FALSE(scenes().HasPendingLoad());
    Frame();
    EXPECT_EQ(ErrorLines(),
              (Strings{"scenes/Broken.json: /0/components/0/type: unknown component type 'Nope'",
                       "scene \"Broken\": scenes/Broken.json has errors; nothing is loaded",
                       "Scenes.Load(\"Broken\"): the scene cannot be loaded; the current scene stays"}));
    EXPECT_EQ(scenes().ActiveName(), "Menu");
    EXPECT_EQ(RootNames(), (Strings{"Menu"}));
}

TEST_F(ScenesTest, WithoutABuildListNoSceneLoads) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() / ("kosmara-content-nobuild-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    UseContent(root);
    scenes().Load(0);
    EXPECT_EQ(ErrorLines(),
              (Strings{"build.json: no build list; it names the scenes in build order: {\"scenes\": "
                       "[\"MainMenu\", ...]}",
                       "Scenes.Load(0): no scene at that build index (the build list has 0)"}));
    ResetWorld();
    fs::remove_all(root);
}

}  // namespace
