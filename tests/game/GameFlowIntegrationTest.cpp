// The road of one game through the real content: the main menu, a mission button, the game scene's
// bootstrap, a game over, the game-over menu's restart, and the way back to the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "GameFlowWorld.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiButton.h"
#include "game/GameManager.h"
#include "game/GameUI.h"
#include "game/LoadGameSceneWithPrefab.h"
#include "game/Mainmeu.h"
#include "game/PlayerController.h"
#include "game/SensivitySave.h"
#include "packages/joystick/VirtualAxes.h"
#include "packages/uianim/UiAnimator.h"

namespace kosmara::testing {
namespace {

// The real content, with the fallback mission replaced by one made of this library's types only: the
// real missions arm their craft with weapons from a library above this one, which these tests do not
// link (the runner's tests play the real missions).
class GameFlowIntegrationTest : public GameFlowWorld {
protected:
    GameFlowIntegrationTest() {
        std::filesystem::copy(KOSMARA_CONTENT_DIR, content.root(), std::filesystem::copy_options::recursive);
        content.Write("content/resources/Prefab/Scenes/MainMenu.json", R"({
            "name": "TestMission",
            "children": [
                {"name": "Player", "tag": "Player", "position": [0, 0, -50],
                 "components": [{"type": "Plane_Player"}],
                 "children": [
                     {"name": "Gun", "components": [{"type": "WeaponLauncher", "Ammo": 12}]},
                     {"name": "Missiles", "components": [{"type": "WeaponLauncher", "Ammo": 4}]}
                 ]}
            ]
        })");
        engine::WorldOptions options = TestOptions();
        options.contentRoot = content.root().string();
        ResetWorld(options);
    }

    // Clicks the UI button at `path` in the active scene, as a player would.
    void Click(const std::string& path) {
        engine::SceneObject* o = world->Find(path);
        ASSERT_NE(o, nullptr) << "no active object '" << path << "' in scene "
                              << world->scenes().ActiveName();
        auto* button = o->GetComponent<engine::UiButton>();
        ASSERT_NE(button, nullptr) << path << " is not a button";
        ASSERT_NO_FATAL_FAILURE(button->Click());
    }
    bool Visible(const char* element) const {
        return uianim::UiAnimator::Of(*world).IsVisible("GameUI", element);
    }
    GameManager& Manager() const { return *world->FindFirst<GameManager>(); }
    // A press of the primary pointer at `at`, held for one frame; Release lets go in the next.
    void Touch(engine::Vector2 at) {
        world->input().SetMousePosition(at);
        world->input().PressMouseButton(0);
        Frame();
    }
    void Release() {
        world->input().ReleaseMouseButton(0);
        Frame();
    }
    std::string LabelText(const engine::Rect& rect) const {
        auto label = LabelAt(rect);
        return label ? label->text : "(none)";
    }

    TempContent content;
};

TEST_F(GameFlowIntegrationTest, MenuToMissionToGameOverToRestartAndBack) {
    OpenScene(0);
    ASSERT_EQ(world->scenes().ActiveName(), "MainMenu") << LogText();
    Frame();
    // The settings screen is part of the menu: a first launch stores the default sensitivities.
    EXPECT_FLOAT_EQ(world->settings().GetFloat(SensivitySave::kHorizontalKey), 0.5f);
    EXPECT_FLOAT_EQ(world->settings().GetFloat(SensivitySave::kVerticalKey), 0.5f);

    const std::string mission = "MainMenu";  // the fallback mission has a button of its own
    ASSERT_NO_FATAL_FAILURE(Click("Missions/" + mission));
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>(mission));
    Frame();
    ASSERT_EQ(world->scenes().ActiveName(), "GameScene") << LogText();
    Frame();  // the bootstrap places the mission and goes
    EXPECT_EQ(world->FindFirst<LoadGameSceneWithPrefab>(), nullptr) << LogText();
    EXPECT_TRUE(Visible("ControlPanel"));
    EXPECT_FALSE(Visible("GameMenu"));
    RunFor(1.0f);
    // The HUD reads the mission's craft.
    Manager().AddScore(150);
    Frame();
    EXPECT_EQ(LabelText(engine::Rect(20, 20, 200, 50)), "Kills 1");
    EXPECT_EQ(LabelText(engine::Rect(20, 60, 200, 50)), "Score 150");
    EXPECT_EQ(LabelText(engine::Rect(20, 100, 200, 50)), "Armor 100");
    EXPECT_EQ(LabelText(engine::Rect(1920 - 230, 1080 - 120, 200, 30)), "12");

    // The control panel reaches the craft that came with the mission.
    PlayerController* player = world->FindFirst<PlayerController>();
    ASSERT_NE(player, nullptr);
    Touch({1680, 740});  // the fire button
    EXPECT_TRUE(player->onfire);
    Release();
    EXPECT_FALSE(player->onfire);
    Touch({1420, 780});  // the weapon switch
    Release();
    EXPECT_EQ(LabelText(engine::Rect(1920 - 230, 1080 - 120, 200, 30)), "4");
    joystick::VirtualAxes& axes = joystick::VirtualAxes::Of(*world);
    Touch({390, 860});  // the stick, pushed right
    EXPECT_GT(axes.Get("Horizontal"), 0.5f);
    EXPECT_NEAR(axes.Get("Vertical"), 0.0f, 1e-4f);
    Release();
    Touch({220, 700});  // pushed up
    EXPECT_GT(axes.Get("Vertical"), 0.5f);
    Release();
    Touch({780, 950});  // the roll stick, right
    EXPECT_GT(axes.Get("Manevra"), 0.5f);
    Release();
    EXPECT_EQ(axes.Get("Manevra"), 0.0f);

    Manager().GameOver();
    Frame();
    EXPECT_TRUE(Visible("GameMenu"));
    EXPECT_FALSE(Visible("ControlPanel"));
    EXPECT_TRUE(LogHas("Show added first time"));

    ASSERT_NO_FATAL_FAILURE(Click("GameMenu/Restart"));
    Frame();
    EXPECT_EQ(world->scenes().ActiveName(), "GameScene");
    Frame();
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>(mission));
    EXPECT_EQ(world->FindFirst<LoadGameSceneWithPrefab>(), nullptr);
    EXPECT_EQ(Manager().Score, 0);
    EXPECT_EQ(Manager().Killed, 0);
    EXPECT_FALSE(Visible("GameMenu"));

    Manager().GameOver();
    Frame();
    EXPECT_EQ(world->settings().GetInt(GameUI::kAdShowKey), 4);
    ASSERT_NO_FATAL_FAILURE(Click("GameMenu/MainMenu"));
    Frame();
    EXPECT_EQ(world->scenes().ActiveBuildIndex(), 0);
    EXPECT_EQ(world->scenes().ActiveName(), "MainMenu");
    EXPECT_FALSE(Mainmeu::ActiveSceneName.has_value());
    EXPECT_NE(world->FindFirst<Mainmeu>(), nullptr);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace kosmara::testing
