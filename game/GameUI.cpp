// The in-game HUD and the switch to the game-over menu.
#include "game/GameUI.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/content/Scenes.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "game/AdmobAdsCalling.h"
#include "game/GameManager.h"
#include "game/Mainmeu.h"
#include "game/PlayerController.h"
#include "kit/CursorLock.h"
#include "kit/DamageManager.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "packages/uianim/UiAnimator.h"

using engine::Rect;
using engine::TextAnchor;

void GameUI::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("skin", skin, "GUI skin made current at the start of every pass; unset: the default");
    f("Logo", Logo, "Authored with the HUD; nothing draws it");
    f("Mode", Mode, "0: the HUD; 1: the game-over switch; 2 (Escape): nothing drawn");
}

void GameUI::OnStart() {
    game = world().FindFirst<GameManager>();
    FindPlayer();
}

void GameUI::FindPlayer() {
    play = world().FindFirst<PlayerController>();
    weapon = play ? play->GetComponent<WeaponController>() : nullptr;
}

void GameUI::OnGui() {
    if (skin) world().gui().SetSkin(skin.get());
    if (Mode == 1) {
        RunGameOverSwitch();
    } else if (Mode == 0) {
        DrawHud();
    }
}

void GameUI::DrawHud() {
    engine::World& w = world();
    if (w.input().GetKeyDown(engine::Key::Escape)) Mode = 2;
    if (!play) {
        // The player's craft comes with the mission, or is gone: look again, draw from the next pass.
        FindPlayer();
        return;
    }
    play->Active = true;

    engine::Gui& gui = w.gui();
    // The texts are made only where they are drawn; the passes that only lay out or take input, and a
    // repaint nothing reads, still look at every source, so a missing one is reported the same.
    const bool drawing = gui.Drawing();
    engine::GuiStyle& label = gui.skin().label;
    label.alignment = TextAnchor::UpperLeft;
    label.fontSize = 30;

    // A scene or craft missing one of the HUD's sources draws the rest and says so once.
    if (GameManager* g = game.get()) {
        if (drawing) {
            gui.Label(Rect(20, 20, 200, 50), "Kills " + std::to_string(g->Killed), engine::DrawId{kHudKills});
            gui.Label(Rect(20, 60, 200, 50), "Score " + std::to_string(g->Score), engine::DrawId{kHudScore});
        }
    } else {
        WarnOnce(kNoGameManager, "there is no GameManager in the scene; kills and score are not shown");
    }
    if (const DamageManager* armour = play->GetComponent<DamageManager>()) {
        if (drawing)
            gui.Label(Rect(20, 100, 200, 50), "Armor " + std::to_string(armour->HP),
                      engine::DrawId{kHudArmor});
    } else {
        WarnOnce(kNoDamageManager, "the player's craft '" + play->object().name() +
                                       "' has no DamageManager; the armour is not shown");
    }

    const WeaponLauncher* current = weapon ? weapon->CurrentLauncher() : nullptr;
    if (!current) {
        WarnOnce(kNoLauncher,
                 "the player's craft '" + play->object().name() +
                     "' has no current weapon launcher (no WeaponController, an index outside its "
                     "list, or an empty entry); the weapon is not shown");
        return;
    }
    if (!drawing) return;
    const WeaponLauncher& launcher = *current;
    const float W = gui.width();  // the GUI's scaled units, so the weapon stays in the corner
    const float H = gui.height();
    if (launcher.Icon) gui.DrawTexture(Rect(W - 100, H - 100, 80, 80), launcher.Icon.get());

    label.alignment = TextAnchor::UpperRight;
    const Rect ammoRect(W - 230, H - 120, 200, 30);
    if (launcher.Ammo <= 0 && launcher.ReloadProgress > 0) {
        if (!launcher.InfiniteAmmo) {
            const int percent = static_cast<int>(std::floor((1.0f - launcher.ReloadProgress) * 100.0f));
            gui.Label(ammoRect, "Reloading " + std::to_string(percent) + "%", engine::DrawId{kHudAmmo});
        }
    } else if (!launcher.InfiniteAmmo) {
        gui.Label(ammoRect, std::to_string(launcher.Ammo), engine::DrawId{kHudAmmo});
    }
    label.alignment = TextAnchor::UpperLeft;
}

void GameUI::WarnOnce(uint8_t what, const std::string& text) {
    if (warned_ & what) return;
    warned_ |= what;
    world().log().Warning("GameUI on '" + object().name() + "': " + text);
}

void GameUI::RunGameOverSwitch() {
    if (play) play->Active = false;
    // Through the scene's cursor lock, so it does not lock the pointer again on its next update, and
    // on the cursor itself, which a scene without a cursor lock would otherwise leave locked.
    if (CursorLock* lock = world().FindFirst<CursorLock>()) lock->SetLocked(false);
    engine::Cursor& cursor = world().cursor();
    cursor.lockState = engine::CursorLockMode::None;
    cursor.visible = true;
    if (HideControlPanel) return;
    HideControlPanel = true;

    uianim::UiAnimator& ui = uianim::UiAnimator::Of(world());
    ui.Hide("GameUI", "ControlPanel", false);
    ui.Show("GameUI", "GameMenu", false);
    AdvanceAdvertPacing();
}

void GameUI::AdvanceAdvertPacing() {
    engine::Settings& settings = world().settings();
    engine::Log& log = world().log();
    if (!settings.HasKey(kAdShowKey)) {
        log.Info("Show added first time");
        settings.SetInt(kAdShowKey, kAdShowCountdownStart);
        return;
    }
    const int left = settings.GetInt(kAdShowKey);
    if (left == 0) {
        settings.SetInt(kAdShowKey, kAdShowCountdownStart);
        if (AdmobAdsCalling* ads = GetComponent<AdmobAdsCalling>()) ads->ShowInterstial();
        log.Info("Ad Showed");
        return;
    }
    // A negative count keeps going down and never reaches 0 again; it stops at the lowest int
    // rather than overflow.
    settings.SetInt(kAdShowKey, left == std::numeric_limits<int>::min() ? left : left - 1);
    log.Info(std::to_string(settings.GetInt(kAdShowKey)));
}

void GameUI::RestartGame() {
    // The mission name is kept, so the bootstrap loads the same mission with fresh counters.
    world().scenes().Load(world().scenes().ActiveName());
}

void GameUI::ReturnMainMenu() {
    Mainmeu::ResetActiveSceneName();
    world().scenes().Load(0);
}
