// The HUD: its labels, weapon icon and ammunition or reload text, the Escape key, the one-time
// game-over switch and the advert pacing kept in the settings store.
#include <gtest/gtest.h>

#include <limits>

#include "GameFlowWorld.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiElement.h"
#include "game/AdmobAdsCalling.h"
#include "game/FlightSystem.h"
#include "game/GameManager.h"
#include "game/GameUI.h"
#include "game/PlayerController.h"
#include "kit/CursorLock.h"
#include "kit/DamageManager.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "packages/ads/AdsSystem.h"
#include "packages/uianim/UiAnimator.h"

namespace kosmara::testing {
namespace {

using engine::DrawKind;
using engine::Rect;
using engine::TextAnchor;

// Made before the HUD, it undoes in every GUI pass what the HUD is to redo in that pass: another
// skin current, the player's controls off. Made after the HUD, it records what the HUD left.
class PassProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(PassProbe, engine::Behaviour)
public:
    // Picks the probe's role: true undoes the HUD's work and records nothing, false only records.
    // Both roles read player in each pass, so it must be set before the first frame.
    bool spoil = false;
    engine::GuiSkin* otherSkin = nullptr;
    PlayerController* player = nullptr;
    // Grows in step with active, one entry per GUI pass, so the same index in both means the same
    // pass.
    std::vector<const engine::GuiSkin*> skins;
    std::vector<bool> active;

protected:
    void OnGui() override {
        if (spoil) {
            world().gui().SetSkin(otherSkin);
            player->Active = false;
            return;
        }
        skins.push_back(&world().gui().skin());
        active.push_back(player->Active);
    }
};

// A game scene built in code: the game manager, the player's craft with one launcher, the HUD, the
// two UI elements and a cursor lock. The screen is the default 1920 x 1080.
class GameUITest : public GameFlowWorld {
protected:
    // Makes neither the craft nor the HUD: their order, or the absence of the craft, is part of
    // what the tests vary. The two elements start in the opposite of their game-over states, so
    // that the switch can be seen.
    GameUITest() {
        manager = &MakeWith<GameManager>("GameManager");
        MakeElement("ControlPanel", true);
        MakeElement("GameMenu", false);
        lock = &MakeWith<CursorLock>("CursorLock");
    }

    void MakeElement(const char* name, bool active) {
        engine::SceneObject& o = Make(name);
        auto& e = o.AddComponent<engine::UiElement>();
        // Category and name together are the key that Visible and the HUD's show and hide requests
        // use.
        e.category = "GameUI";
        e.elementName = name;
        o.SetActive(active);
    }

    // The player's craft: a PlayerController brings its flight model, damage manager and weapons.
    void MakePlayer() {
        engine::SceneObject& craft = Make("Player");
        craft.SetTag("Player");
        player = &craft.AddComponent<PlayerController>();
        engine::SceneObject& gun = Make("Gun", &craft);
        launcher = &gun.AddComponent<WeaponLauncher>();
        launcher->SetEnabled(false);  // the test sets its ammunition and reload state
        WeaponController* weapons = craft.GetComponent<WeaponController>();
        // One launcher at index 0, so any other index means there is no current launcher.
        weapons->Launchers = {engine::Ref<WeaponLauncher>(launcher)};
        weapons->CurrentIndex = 0;
        craft.GetComponent<DamageManager>()->HP = 640;
    }

    // Points hud and hudObject at the newest HUD. The advert component goes on the same object, so
    // destroying hudObject takes both away.
    GameUI& MakeHud(bool withAdverts = false) {
        hudObject = &Make("HUD");
        hud = &hudObject->AddComponent<GameUI>();
        if (withAdverts) hudObject->AddComponent<AdmobAdsCalling>();
        return *hud;
    }

    void SetLauncher(int32_t ammo, float progress, bool infinite) {
        launcher->Ammo = ammo;
        launcher->ReloadProgress = progress;
        launcher->InfiniteAmmo = infinite;
    }

    bool Visible(const char* element) const {
        return uianim::UiAnimator::Of(*world).IsVisible("GameUI", element);
    }

    // Both rectangles hang off the lower right corner of a 1920 x 1080 screen: the text starts at
    // (1690, 960) and the icon at (1820, 980). Another screen size would move what is drawn but
    // not these.
    static constexpr Rect kAmmoRect{1920 - 230, 1080 - 120, 200, 30};
    static constexpr Rect kIconRect{1920 - 100, 1080 - 100, 80, 80};

    GameManager* manager = nullptr;
    PlayerController* player = nullptr;
    WeaponLauncher* launcher = nullptr;
    CursorLock* lock = nullptr;
    engine::SceneObject* hudObject = nullptr;
    GameUI* hud = nullptr;
};

TEST_F(GameUITest, DrawsKillsScoreAndArmourInTheirPlaces) {
    MakePlayer();
    MakeHud();
    Frame();
    // The counts are set after the first frame because a game manager starts its game at zero,
    // whatever values it was given.
    manager->Killed = 3;
    manager->Score = 750;
    SetLauncher(24, 0, false);
    Frame();
    struct Expected {
        Rect rect;
        const char* text;
        const char* id;  // the name readers (the runner) find it by
    };
    const Expected labels[] = {
        {Rect(20, 20, 200, 50), "Kills 3", GameUI::kHudKills},
        {Rect(20, 60, 200, 50), "Score 750", GameUI::kHudScore},
        {Rect(20, 100, 200, 50), "Armor 640", GameUI::kHudArmor},
    };
    for (const Expected& e : labels) {
        SCOPED_TRACE(e.text);
        auto label = LabelAt(e.rect);
        ASSERT_TRUE(label.has_value());
        EXPECT_EQ(label->text, e.text);
        EXPECT_STREQ(label->id, e.id);
        EXPECT_EQ(label->style.alignment, TextAnchor::UpperLeft);
        EXPECT_EQ(label->style.fontSize, 30);
    }
    auto ammo = LabelAt(kAmmoRect);
    ASSERT_TRUE(ammo.has_value());
    EXPECT_EQ(ammo->text, "24");
    EXPECT_STREQ(ammo->id, GameUI::kHudAmmo);
    EXPECT_EQ(ammo->style.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(ammo->style.fontSize, 30);
    // Three labels on the left and the ammunition: the total shows that nothing else was written
    // elsewhere on the screen.
    EXPECT_EQ(Drawn(DrawKind::Label).size(), 4u);
    // The style is left upper-left for whatever draws after the HUD.
    EXPECT_EQ(world->gui().defaultSkin().label.alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(world->gui().defaultSkin().label.fontSize, 30);
    EXPECT_TRUE(player->Active);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GameUITest, TheLowerRightTextFollowsTheLauncherState) {
    MakePlayer();
    MakeHud();
    Frame();
    struct Case {
        int32_t ammo;
        float progress;
        bool infinite;
        const char* text;  // null: nothing drawn there
    };
    // The percentage is the part of the reload still to go, cut to a whole number: progress 0.25
    // leaves 75, and 0.333 leaves 66.7, shown as 66. Infinite ammunition wins over everything and
    // draws no text. Otherwise a count of zero or less with progress above zero gives the reload
    // text, and the rest show the count as it is, even a negative one.
    const Case cases[] = {
        {24, 0, false, "24"},
        {0, 0.25f, false, "Reloading 75%"},
        {0, 0.5f, false, "Reloading 50%"},
        {0, 1, false, "Reloading 0%"},
        {0, 0.999f, false, "Reloading 0%"},  // whole numbers, rounded down
        {0, 0.333f, false, "Reloading 66%"},
        {0, 0, false, "0"},  // empty but not reloading: the count
        {-2, 0.5f, false, "Reloading 50%"},
        {-2, 0, false, "-2"},
        {5, 0.5f, false, "5"},  // reload progress counts only when the magazine is empty
        {24, 0, true, nullptr},
        {0, 0.5f, true, nullptr},
        {0, 0, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "ammo " << c.ammo << ", progress " << c.progress << ", infinite " << c.infinite);
        SetLauncher(c.ammo, c.progress, c.infinite);
        Frame();
        auto label = LabelAt(kAmmoRect);
        if (c.text) {
            ASSERT_TRUE(label.has_value());
            EXPECT_EQ(label->text, c.text);
            EXPECT_EQ(label->style.alignment, TextAnchor::UpperRight);
        } else {
            EXPECT_FALSE(label.has_value());
        }
        // The three left labels stay in every case, so the total also catches a text drawn in the
        // wrong place.
        EXPECT_EQ(Drawn(DrawKind::Label).size(), c.text ? 4u : 3u);
    }
}

TEST_F(GameUITest, DrawsTheCurrentLaunchersIconWhenItHasOne) {
    MakePlayer();
    MakeHud();
    Frame();
    EXPECT_TRUE(Drawn(DrawKind::Texture).empty());
    auto& icon = world->CreateAsset<engine::Texture2D>("MissileIcon", 64, 64);
    launcher->Icon = &icon;
    Frame();
    auto textures = Drawn(DrawKind::Texture);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0].rect, kIconRect);
    EXPECT_EQ(textures[0].texture.get(), &icon);
    EXPECT_EQ(textures[0].scaleMode, engine::ScaleMode::StretchToFill);
}

TEST_F(GameUITest, FindsThePlayersCraftWhenItArrivesAfterTheHud) {
    // A game manager exists here from the start, yet no label is drawn, not even kills or score:
    // the whole HUD waits for a craft, and does so without logging an error.
    MakeHud();
    Frames(2);
    EXPECT_TRUE(Drawn(DrawKind::Label).empty());
    EXPECT_EQ(Errors(), 0) << LogText();
    MakePlayer();
    Frame();  // the craft starts; the HUD finds it in its first pass and draws from the next
    Frame();
    EXPECT_EQ(LabelAt(Rect(20, 100, 200, 50))->text, "Armor 640");
    // The craft is lost: nothing is drawn until another one exists.
    world->Destroy(&player->object());
    Frames(2);
    EXPECT_TRUE(Drawn(DrawKind::Label).empty());
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GameUITest, AMissingSourceLeavesItsPartOutWithOneWarning) {
    MakePlayer();
    MakeHud();
    Frame();
    // No current launcher: an index outside the list, then an empty list.
    WeaponController* weapons = player->GetComponent<WeaponController>();
    // The list holds one launcher, so index 3 lies outside it.
    weapons->CurrentIndex = 3;
    Frames(3);
    EXPECT_EQ(Drawn(DrawKind::Label).size(), 3u);
    EXPECT_EQ(LabelAt(Rect(20, 100, 200, 50))->text, "Armor 640");
    EXPECT_FALSE(LabelAt(kAmmoRect).has_value());
    weapons->Launchers.clear();
    weapons->CurrentIndex = 0;
    Frames(3);
    EXPECT_EQ(Drawn(DrawKind::Label).size(), 3u);
    // Two different causes over six frames give one warning, because a HUD reports the missing
    // launcher once and then stays quiet.
    EXPECT_EQ(Warnings(), 1) << LogText();
    EXPECT_TRUE(LogHas(engine::LogLevel::Warning, "no current weapon launcher"));
    // No game manager when the HUD started: the craft's part is still drawn.
    world->Destroy(hudObject);
    world->Destroy(&manager->object());
    // This frame lets both removals take effect, so that the new HUD cannot still find the old
    // manager when it starts.
    Frame();
    MakeHud();
    Frames(3);
    EXPECT_FALSE(LabelAt(Rect(20, 20, 200, 50)).has_value());
    EXPECT_EQ(LabelAt(Rect(20, 100, 200, 50))->text, "Armor 640");
    EXPECT_TRUE(LogHas(engine::LogLevel::Warning, "there is no GameManager in the scene"));
    EXPECT_EQ(Warnings(), 3) << LogText();  // the new HUD reports the launcher once more
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GameUITest, GameOverShowsTheMenuFreesThePointerAndRunsOnce) {
    MakePlayer();
    MakeHud();
    Frame();
    // The pointer has to be locked beforehand, or finding it free after the game over would prove
    // nothing.
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::Locked);
    manager->GameOver();
    Frame();
    EXPECT_FALSE(player->Active);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::None);
    EXPECT_TRUE(world->cursor().visible);
    EXPECT_FALSE(Visible("ControlPanel"));
    EXPECT_TRUE(Visible("GameMenu"));
    EXPECT_TRUE(Drawn(DrawKind::Label).empty());
    // Nothing was stored before, so this first game over starts the count at 5.
    EXPECT_EQ(world->settings().GetInt(GameUI::kAdShowKey), 5);
    // Later passes free the pointer again but never repeat the menu switch or the pacing.
    manager->GameOver();
    // Undoes by hand what the game over did, to tell its two kinds of work apart: the controls and
    // the pointer are put back to their game-over state by later passes, while the panel stays
    // shown because the menu switch is not run again.
    uianim::UiAnimator::Of(*world).Show("GameUI", "ControlPanel");
    lock->SetLocked(true);
    player->Active = true;
    Frames(5);
    EXPECT_TRUE(Visible("ControlPanel"));
    EXPECT_FALSE(player->Active);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::None);
    EXPECT_EQ(world->settings().GetInt(GameUI::kAdShowKey), 5);
    EXPECT_EQ(LogLinesEqual("Show added first time"), 1);
}

TEST_F(GameUITest, EveryPlayingPassMakesTheSkinCurrentAndTurnsThePlayersControlsOn) {
    MakePlayer();
    // Creation order is what this test rests on: the spoiler runs before the HUD in a pass and the
    // witness after it. The craft comes first of all because the spoiler needs it.
    auto& spoiler = MakeWith<PassProbe>("Spoiler");
    spoiler.spoil = true;
    spoiler.otherSkin = &world->CreateAsset<engine::GuiSkin>();
    spoiler.player = player;
    engine::GuiSkin& hudSkin = world->CreateAsset<engine::GuiSkin>();
    MakeHud().skin = &hudSkin;
    auto& witness = MakeWith<PassProbe>("Witness");
    witness.player = player;
    Frame();
    // The first frame only gets things going, as the HUD is still finding its craft, so what the
    // witness saw in it is thrown away.
    witness.skins.clear();
    witness.active.clear();
    world->input().PressMouseButton(0);  // one more pass in this frame
    Frame();
    ASSERT_GE(witness.skins.size(), 3u);  // layout, pointer down, repaint
    for (size_t i = 0; i < witness.skins.size(); ++i) {
        EXPECT_EQ(witness.skins[i], &hudSkin) << "pass " << i;
        EXPECT_TRUE(witness.active[i]) << "pass " << i;
    }
    EXPECT_EQ(hudSkin.label.fontSize, 30);  // the HUD's style changes land on its own skin
}

TEST_F(GameUITest, TheGameOverSwitchHidesTheControlPanelThenShowsTheMenuNeitherInstantly) {
    MakePlayer();
    MakeHud();
    Frame();
    std::vector<std::string> calls;
    // Hooked in after the first frame, so the list holds only what the game over asks for.
    uianim::UiAnimator::Of(*world).onRequest = [&calls](const uianim::UiAnimator::Request& r) {
        calls.push_back(std::string(r.show ? "show " : "hide ") + std::string(r.category) + "/" +
                        std::string(r.element) + (r.instant ? " instant" : ""));
    };
    manager->GameOver();
    Frames(3);
    // Comparing the whole list checks three things at once: the order, that three frames bring no
    // repeats, and that neither entry ends in "instant".
    EXPECT_EQ(calls, (std::vector<std::string>{"hide GameUI/ControlPanel", "show GameUI/GameMenu"}));
}

TEST_F(GameUITest, GameOverFreesTheCursorItselfInASceneWithoutACursorLock) {
    // Removed before the HUD is made, so the HUD has no lock to work through from its very start.
    world->DestroyImmediate(&lock->object());
    MakePlayer();
    MakeHud();
    Frame();
    // With no lock component to do it, the test puts the cursor into the locked and hidden state
    // that the game over must undo.
    world->cursor().lockState = engine::CursorLockMode::Locked;
    world->cursor().visible = false;
    manager->GameOver();
    Frame();
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::None);
    EXPECT_TRUE(world->cursor().visible);
}

TEST_F(GameUITest, EscapeHidesTheHudButALaterGameOverStillShowsTheMenu) {
    MakePlayer();
    MakeHud();
    Frame();
    ASSERT_FALSE(Drawn(DrawKind::Label).empty());
    world->input().PressKey(engine::Key::Escape);
    Frame();
    // Escape leaves the HUD in mode 2, which draws no labels. Mode 1 is the game over, and it
    // replaces mode 2 further down.
    EXPECT_EQ(hud->Mode, 2);
    EXPECT_TRUE(Drawn(DrawKind::Label).empty());
    world->input().ReleaseKey(engine::Key::Escape);
    // Running on with the key released shows that the HUD stays hidden and does not depend on the
    // key being held.
    Frames(3);
    EXPECT_EQ(hud->Mode, 2);
    EXPECT_TRUE(Drawn(DrawKind::Label).empty());
    // Escape stops only the HUD's own drawing; the control panel is a separate UI element and
    // stays until the game over.
    EXPECT_TRUE(Visible("ControlPanel"));
    manager->GameOver();
    Frame();
    EXPECT_EQ(hud->Mode, 1);
    EXPECT_FALSE(Visible("ControlPanel"));
    EXPECT_TRUE(Visible("GameMenu"));
}

// Every game over is one scene's HUD; the count lives on in the settings store between them.
TEST_F(GameUITest, AdvertPacingOverEightGameOvers) {
    struct Row {
        int after;
        bool advert;
        const char* line;
    };
    // With no stored count the first game over writes 5. Each later one takes one off and logs the
    // new number, down to 0. A game over that finds 0 shows the advert and starts again at 5, so
    // among these eight the advert comes on the seventh.
    const Row rows[] = {
        {5, false, "Show added first time"},
        {4, false, "4"},
        {3, false, "3"},
        {2, false, "2"},
        {1, false, "1"},
        {0, false, "0"},
        {5, true, "Ad Showed"},
        {4, false, "4"},
    };
    ads::AdsSystem& ads = world->System<ads::AdsSystem>();
    EXPECT_FALSE(world->settings().HasKey(GameUI::kAdShowKey));
    int gameOver = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("game over " + std::to_string(++gameOver));
        // A HUD handles its game over once, so each row needs a new one. There is no craft in this
        // test, which shows that the pacing does not need one.
        MakeHud(true);
        RunFor(1.0f);  // the advert component's interstitial loads
        // Lines and advert counts add up over the whole test, so each row compares with the values
        // just before it: "4" is logged by the second game over and again by the eighth.
        const int linesBefore = LogLinesEqual(row.line);
        const int shownBefore = ads.interstitialsShown();
        manager->GameOver();
        Frames(3);
        EXPECT_EQ(world->settings().GetInt(GameUI::kAdShowKey), row.after);
        EXPECT_EQ(LogLinesEqual(row.line), linesBefore + 1);
        EXPECT_EQ(ads.interstitialsShown() - shownBefore, row.advert ? 1 : 0);
        world->Destroy(hudObject);
        // The old HUD must be gone before the next is made, so that only one is there to answer a
        // game over.
        Frame();
    }
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GameUITest, AStoredNegativeCountKeepsFallingAndNeverShowsAnAdvert) {
    struct Case {
        int stored, after;
        const char* line;
    };
    // An advert is due at exactly 0, and a negative count only moves further away from it: -1
    // becomes -2. The lowest int stays where it is, since taking one more off would overflow.
    const Case cases[] = {
        {-1, -2, "-2"},
        {-7, -8, "-8"},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), "-2147483648"},
    };
    ads::AdsSystem& ads = world->System<ads::AdsSystem>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world->settings().SetInt(GameUI::kAdShowKey, c.stored);
        MakeHud(true);
        RunFor(1.0f);
        manager->GameOver();
        Frames(2);
        EXPECT_EQ(world->settings().GetInt(GameUI::kAdShowKey), c.after);
        // Each case logs a number of its own, so a plain count of one is enough here, without
        // comparing to an earlier count.
        EXPECT_EQ(LogLinesEqual(c.line), 1);
        world->Destroy(hudObject);
        Frame();
    }
    EXPECT_EQ(ads.interstitialsShown(), 0);
}

TEST_F(GameUITest, ADueAdvertWithoutTheAdvertComponentStillResetsTheCount) {
    // A stored 0 makes the advert due at the very next game over, without playing through the
    // countdown.
    world->settings().SetInt(GameUI::kAdShowKey, 0);
    MakeHud(false);
    Frame();
    manager->GameOver();
    Frame();
    EXPECT_EQ(world->settings().GetInt(GameUI::kAdShowKey), 5);
    // The line is logged and the count returns to 5 even though no component is there to show an
    // advert, so the line alone does not prove that one appeared.
    EXPECT_EQ(LogLinesEqual("Ad Showed"), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace kosmara::testing
