// The in-game HUD (kills, score, armour, weapon icon and ammunition) and the switch to the game-over menu.
//
// Mode 0 draws the HUD in every GUI pass, 1 runs the game-over switch, anything else (2) draws
// nothing. Escape while playing moves to 2; GameManager::GameOver moves to 1 from either.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Engine.h"

class GameManager;
class PlayerController;
class WeaponController;
namespace engine {
class GuiSkin;
class Texture2D;
}  // namespace engine

class GameUI : public engine::Behaviour {
    KOSMARA_COMPONENT(GameUI, engine::Behaviour)

    // Made the current GUI skin at the start of every pass when set.
    engine::Ref<engine::GuiSkin> skin;
    // Authored with the HUD; nothing draws it.
    engine::Ref<engine::Texture2D> Logo;
    int32_t Mode = 0;

    // Names of the HUD's labels in the draw list (the ammunition label also shows the reload).
    static constexpr const char* kHudKills = "hud.kills";
    static constexpr const char* kHudScore = "hud.score";
    static constexpr const char* kHudArmor = "hud.armor";
    static constexpr const char* kHudAmmo = "hud.ammo";

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnGui() override;

public:
    // Bound to the game-over menu's buttons.
    void RestartGame();
    void ReturnMainMenu();

    // Game overs left before the next interstitial advert, kept in the settings store.
    static constexpr const char* kAdShowKey = "AdShow";
    // What "AdShow" starts from (first game over) and is reset to (when an advert shows). The advert
    // shows at the game over that finds it at 0, so one game over in six has one, not one in five.
    static constexpr int32_t kAdShowCountdownStart = 5;

private:
    void DrawHud();
    void RunGameOverSwitch();
    void FindPlayer();
    void AdvanceAdvertPacing();
    void WarnOnce(uint8_t what, const std::string& text);

    enum : uint8_t { kNoGameManager = 1, kNoDamageManager = 2, kNoLauncher = 4 };

    engine::Ref<GameManager> game;
    engine::Ref<PlayerController> play;
    engine::Ref<WeaponController> weapon;
    bool HideControlPanel = false;
    uint8_t warned_ = 0;  // the missing HUD sources already reported
};
