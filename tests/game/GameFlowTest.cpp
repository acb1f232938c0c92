// Scene flow and mission loading: the menu's choice, the game scene's bootstrap, further mission
// templates, the game's counters, and the game-over menu's two ways out.
#include <gtest/gtest.h>

#include "GameFlowWorld.h"
#include "engine/content/Scenes.h"
#include "game/GameManager.h"
#include "game/GameUI.h"
#include "game/LoadGameSceneWithPrefab.h"
#include "game/Mainmeu.h"
#include "game/MissionLoader.h"

namespace kosmara::testing {
namespace {

using engine::Quaternion;
using engine::Vector3;

// A content folder with a menu, a game scene and a few missions.
class GameFlowTest : public GameFlowWorld {
protected:
    GameFlowTest() {
        content.Write("content/build.json", R"({"scenes": ["Menu", "GameScene"]})");
        content.Write("content/scenes/Menu.json",
                      R"([{"name": "Menu", "components": [{"type": "Mainmeu"}]}])");
        content.Write("content/scenes/GameScene.json", R"([
            {"name": "Bootstrap", "components": [{"type": "LoadGameSceneWithPrefab"}]},
            {"name": "GameManager", "components": [{"type": "GameManager", "Score": 40, "Killed": 2}]},
            {"name": "HUD", "components": [{"type": "GameUI"}]}
        ])");
        content.Write("content/resources/Prefab/Scenes/MainMenu.json", R"({"name": "Fallback"})");
        // Authored away from the origin and turned: placing it must still put it at the origin.
        content.Write("content/resources/Prefab/Scenes/Offset.json", R"({
            "name": "Offset", "position": [5, -6, 70], "rotation": [10, 20, 30], "scale": [2, 2, 2],
            "children": [{"name": "Wingman", "position": [0, 0, 10]}]
        })");
        content.Write("content/resources/Prefab/Scenes/Layered.json", R"({
            "name": "Layered",
            "components": [{"type": "MissionLoader", "missionObject": {"template": "Prefab/Parts/Station"}}]
        })");
        content.Write("content/resources/Prefab/Parts/Station.json",
                      R"({"name": "Station", "position": [100, 0, 0], "rotation": [0, 90, 0]})");
        content.Write("content/resources/Prefab/Scenes/Unset.json",
                      R"({"name": "Unset", "components": [{"type": "MissionLoader"}]})");
        // Targets a traversal would reach: one elsewhere under the content root, one outside it.
        content.Write("content/resources/Secret.json", R"({"name": "Secret"})");
        content.Write("content/Secret.json", R"({"name": "Secret"})");
        content.Write("Outside.json", R"({"name": "Outside"})");
        content.Write("resources/Outside.json", R"({"name": "Outside"})");

        engine::WorldOptions options = TestOptions();
        options.contentRoot = content.root().string();
        ResetWorld(options);
    }

    // Opens the game scene and runs its first frame, in which the bootstrap starts.
    void OpenGameScene() {
        OpenScene("GameScene");
        Frame();
    }

    GameManager& Manager() const { return *world->FindFirst<GameManager>(); }
    bool BootstrapLeft() const { return world->FindFirst<LoadGameSceneWithPrefab>() != nullptr; }
    static bool AtOriginUnturned(const engine::SceneObject& o) {
        return o.transform().position().Magnitude() < 1e-5f &&
               Quaternion::Angle(o.transform().rotation(), Quaternion::identity()) < 1e-3f;
    }

    TempContent content;
};

TEST_F(GameFlowTest, StartGameStoresTheNameAndOpensTheGameScene) {
    OpenScene("Menu");
    EXPECT_FALSE(Mainmeu::ActiveSceneName.has_value());
    world->FindFirst<Mainmeu>()->StartGame("Offset");
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>("Offset"));
    EXPECT_EQ(world->scenes().ActiveName(), "Menu");  // the switch happens at the end of the frame
    Frame();
    EXPECT_EQ(world->scenes().ActiveName(), "GameScene");
    // By name, as a mission button calls it.
    OpenScene("Menu");
    world->FindFirst<Mainmeu>()->object().SendMessage("StartGame", std::string("Layered"));
    Frame();
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>("Layered"));
    EXPECT_EQ(world->scenes().ActiveName(), "GameScene");
}

TEST_F(GameFlowTest, TheChoiceOutlivesSceneLoadsAndWorlds) {
    Mainmeu::ActiveSceneName = "Offset";
    OpenScene("Menu");
    OpenScene("GameScene");
    engine::WorldOptions options = TestOptions();
    options.contentRoot = content.root().string();
    ResetWorld(options);
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>("Offset"));
}

TEST_F(GameFlowTest, BootstrapPlacesTheChosenMissionAtTheOriginAndRemovesItself) {
    struct Case {
        std::optional<std::string> name;
        const char* placed;
        std::string path;
    };
    const Case cases[] = {
        {std::nullopt, "Fallback", "Prefab/Scenes/MainMenu"},
        {"MainMenu", "Fallback", "Prefab/Scenes/MainMenu"},
        {"Offset", "Offset", "Prefab/Scenes/Offset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Mainmeu::ActiveSceneName = c.name;
        EXPECT_EQ(LoadGameSceneWithPrefab::MissionPath(), c.path);
        OpenScene("GameScene");
        EXPECT_TRUE(BootstrapLeft());
        Frame();  // the bootstrap starts, places the mission and is removed at the frame's end
        engine::SceneObject* mission = world->Find(c.placed);
        ASSERT_NE(mission, nullptr);
        EXPECT_TRUE(AtOriginUnturned(*mission));
        EXPECT_FALSE(BootstrapLeft());
        EXPECT_NE(world->Find("Bootstrap"), nullptr);  // only the component goes
        EXPECT_EQ(Errors(), 0) << LogText();
    }
    // The template keeps its authored pose for the next use; its children keep theirs relative to it.
    engine::SceneObject* wingman = world->Find("Offset/Wingman");
    ASSERT_NE(wingman, nullptr);
    EXPECT_NEAR(wingman->transform().position().z, 20.0f, 1e-4f);  // scale 2 kept
}

TEST_F(GameFlowTest, AMissionThatCannotBeLoadedLeavesTheGameSceneRunningWithoutOne) {
    // Empty names the folder itself; the rest try to leave it, to elsewhere in the content or outside.
    struct Case {
        std::string name;
        const char* why;  // what the resource layer says
    };
    const Case cases[] = {
        {"", "empty path segment"},
        {"NoSuchMission", "no such resource"},
        {"../../Secret", "'..' segments are not allowed"},
        {"../../../Secret", "'..' segments are not allowed"},
        {"../../../../Outside", "'..' segments are not allowed"},
        {"Offset/../../../../../Outside", "'..' segments are not allowed"},
        {"/etc/passwd", "empty path segment"},
        {"..\\..\\Secret", "backslashes are not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission name '" + c.name + "'");
        Mainmeu::ActiveSceneName = c.name;
        OpenScene("GameScene");
        world->log().ClearEntries();
        Frame();
        EXPECT_TRUE(LogHas("Resources.Load(\"Prefab/Scenes/" + c.name + "\")")) << LogText();
        EXPECT_TRUE(LogHas(c.why)) << LogText();
        EXPECT_TRUE(LogHas(engine::LogLevel::Error, "Instantiate")) << LogText();
        EXPECT_EQ(world->Find("Secret"), nullptr);
        EXPECT_EQ(world->Find("Outside"), nullptr);
        EXPECT_EQ(world->Find("Offset"), nullptr);
        // Nothing placed: the scene's own roots only; the bootstrap stays, and the scene runs on.
        EXPECT_EQ(world->roots().size(), 3u);
        EXPECT_TRUE(BootstrapLeft());
        Frames(3);
        EXPECT_TRUE(BootstrapLeft());
        EXPECT_EQ(Manager().Score, 0);
    }
}

TEST_F(GameFlowTest, MissionLoaderPlacesItsTemplateAtTheOrigin) {
    Mainmeu::ActiveSceneName = "Layered";
    OpenGameScene();
    Frame();  // the mission's loader starts in the frame after it was placed
    engine::SceneObject* station = world->Find("Station");
    ASSERT_NE(station, nullptr);
    EXPECT_TRUE(AtOriginUnturned(*station));
    EXPECT_EQ(world->FindAllByName("Station").size(), 1u);
    Frames(3);
    EXPECT_EQ(world->FindAllByName("Station").size(), 1u);  // once, on start
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GameFlowTest, MissionLoaderWithoutATemplateLogsTheFailedInstantiation) {
    Mainmeu::ActiveSceneName = "Unset";
    OpenGameScene();
    ASSERT_NE(world->Find("Unset"), nullptr);
    const size_t roots = world->roots().size();
    Frame();
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "Instantiate")) << LogText();
    EXPECT_EQ(world->roots().size(), roots);
}

TEST_F(GameFlowTest, GameManagerStartsEveryGameAtZeroAndCountsKills) {
    OpenGameScene();
    GameManager& m = Manager();
    EXPECT_EQ(m.Score, 0);  // authored 40 and 2
    EXPECT_EQ(m.Killed, 0);
    struct Step {
        int32_t add, score, killed;
    };
    const Step steps[] = {{250, 250, 1}, {0, 250, 2}, {-400, -150, 3}, {1000, 850, 4}};
    for (const Step& s : steps) {
        m.AddScore(s.add);
        EXPECT_EQ(m.Score, s.score);
        EXPECT_EQ(m.Killed, s.killed);
    }
    m.object().SendMessage("AddScore", 10);
    EXPECT_EQ(m.Score, 860);
    EXPECT_EQ(m.Killed, 5);
}

TEST_F(GameFlowTest, GameOverSwitchesTheHudAndNothingElse) {
    OpenGameScene();
    GameManager& m = Manager();
    m.AddScore(300);
    m.GameOver();
    GameUI* ui = world->FindFirst<GameUI>();
    EXPECT_EQ(ui->Mode, 1);
    m.GameOver();
    EXPECT_EQ(ui->Mode, 1);
    EXPECT_EQ(m.Score, 300);
    EXPECT_EQ(m.Killed, 1);
    // Without a HUD it does nothing at all.
    world->DestroyImmediate(&ui->object());
    const int errors = Errors();
    m.GameOver();
    EXPECT_EQ(Errors(), errors);
}

TEST_F(GameFlowTest, RestartKeepsTheMissionAndStartsTheCountAgain) {
    OpenScene("Menu");
    world->FindFirst<Mainmeu>()->StartGame("Offset");
    Frame();
    Frame();
    ASSERT_NE(world->Find("Offset"), nullptr);
    Manager().AddScore(500);
    world->FindFirst<GameUI>()->RestartGame();
    Frame();
    EXPECT_EQ(world->scenes().ActiveName(), "GameScene");
    Frame();
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>("Offset"));
    EXPECT_NE(world->Find("Offset"), nullptr);
    EXPECT_EQ(world->FindAllByName("Offset").size(), 1u);
    EXPECT_EQ(Manager().Score, 0);
    EXPECT_EQ(Manager().Killed, 0);
}

TEST_F(GameFlowTest, ReturnToTheMenuForgetsTheMission) {
    Mainmeu::ActiveSceneName = "";  // even an empty choice is a choice, until it is cleared
    OpenGameScene();
    world->FindFirst<GameUI>()->ReturnMainMenu();
    EXPECT_FALSE(Mainmeu::ActiveSceneName.has_value());
    Frame();
    EXPECT_EQ(world->scenes().ActiveBuildIndex(), 0);
    EXPECT_EQ(world->scenes().ActiveName(), "Menu");
    // Opening the game scene without a new choice loads the fallback.
    OpenGameScene();
    EXPECT_NE(world->Find("Fallback"), nullptr);
    EXPECT_FALSE(BootstrapLeft());
}

}  // namespace
}  // namespace kosmara::testing
