// The road of one game through the real content: the main menu, a mission button, the game scene's
// bootstrap, a game over, the game-over menu's restart, and the way back to the menu.
#include <gtest/gtest.h>

#include "GameFlowWorld.h"
#include "engine/content/Scenes.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiButton.h"
#include "game/GameManager.h"
#include "game/GameUI.h"
#include "game/LoadGameSceneWithPrefab.h"
#include "game/Mainmeu.h"
#include "game/SensivitySave.h"
#include "packages/uianim/UiAnimator.h"

namespace kosmara::testing {
namespace {

class GameFlowIntegrationTest : public GameFlowWorld {
protected:
    // Clicks the UI button at `path` in the active scene, as a player would.
    void Click(const std::string& path) {
        engine::SceneObject* o = world->Find(path);
        ASSERT_NE(o, nullptr) << "no active object '" << path << "' in scene "
                              << world->scenes().ActiveName();
        auto* button = o->GetComponent<engine::UiButton>();
        ASSERT_NE(button, nullptr) << path << " is not a button";
        button->Click();
    }
    bool Visible(const char* element) const {
        return uianim::UiAnimator::Of(*world).IsVisible("GameUI", element);
    }
    GameManager& Manager() const { return *world->FindFirst<GameManager>(); }
};

TEST_F(GameFlowIntegrationTest, MenuToMissionToGameOverToRestartAndBack) {
    OpenScene(0);
    ASSERT_EQ(world->scenes().ActiveName(), "MainMenu") << LogText();
    Frame();
    // The settings screen is part of the menu: a first launch stores the default sensitivities.
    EXPECT_FLOAT_EQ(world->settings().GetFloat(SensivitySave::kHorizontalKey), 0.5f);
    EXPECT_FLOAT_EQ(world->settings().GetFloat(SensivitySave::kVerticalKey), 0.5f);

    const std::string mission = "MainMenu";  // the fallback mission has a button of its own
    Click("Missions/" + mission);
    EXPECT_EQ(Mainmeu::ActiveSceneName, std::optional<std::string>(mission));
    Frame();
    ASSERT_EQ(world->scenes().ActiveName(), "GameScene") << LogText();
    Frame();  // the bootstrap places the mission and goes
    EXPECT_EQ(world->FindFirst<LoadGameSceneWithPrefab>(), nullptr) << LogText();
    EXPECT_TRUE(Visible("ControlPanel"));
    EXPECT_FALSE(Visible("GameMenu"));
    RunFor(1.0f);

    Manager().AddScore(150);
    Manager().GameOver();
    Frame();
    EXPECT_TRUE(Visible("GameMenu"));
    EXPECT_FALSE(Visible("ControlPanel"));
    EXPECT_TRUE(LogHas("Show added first time"));

    Click("GameMenu/Restart");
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
    Click("GameMenu/MainMenu");
    Frame();
    EXPECT_EQ(world->scenes().ActiveBuildIndex(), 0);
    EXPECT_EQ(world->scenes().ActiveName(), "MainMenu");
    EXPECT_FALSE(Mainmeu::ActiveSceneName.has_value());
    EXPECT_NE(world->FindFirst<Mainmeu>(), nullptr);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace kosmara::testing
