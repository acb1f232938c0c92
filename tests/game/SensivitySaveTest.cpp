// The settings screen: defaults on the first start, stored values shown, every change saved.
#include <gtest/gtest.h>

#include <cmath>

#include "GameFlowWorld.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiToggle.h"
#include "game/SensivitySave.h"

namespace kosmara::testing {
namespace {

// The screen as the main menu authors it: two sliders and a toggle whose changes call the saves.
class SensivitySaveTest : public GameFlowWorld {
protected:
    // Builds a fresh screen and repoints the fixture's members at it, so it must be called again
    // after a world reset or after the screen is destroyed. The controls name their save methods
    // as text, so renaming SensivitySave or those methods would break the link without a compile
    // error.
    void MakeScreen(float min = 0.1f, float max = 2.0f) {
        engine::SceneObject& screen = Make("Settings");
        horizontal =
            &MakeSlider(screen, "HorizontalSensivity", min, max, "SensivitySave.SaveHorizontalValue()");
        vertical = &MakeSlider(screen, "VerticalSensivity", min, max, "SensivitySave.SaveVerticalValue()");
        toggle = &Make("JoystickReverse", &screen).AddComponent<engine::UiToggle>();
        toggle->onValueChanged.AddCall("SensivitySave.SaveJoystickReverse()");
        save = &screen.AddComponent<SensivitySave>();
        save->HorizontalSensivity = horizontal;
        save->VerticalSensivity = vertical;
        save->toggle = toggle;
    }
    engine::UiSlider& MakeSlider(engine::SceneObject& parent, const char* name, float min, float max,
                                 const char* call) {
        auto& s = Make(name, &parent).AddComponent<engine::UiSlider>();
        s.minValue = min;
        s.maxValue = max;
        // Differs from the 0.5 default, so a slider that shows 0.5 after the first frame was set
        // by the screen's start and not left untouched.
        s.value = 1;
        s.onValueChanged.AddCall(call);
        return s;
    }
    // Asks the world on each call instead of keeping a reference, so it stays usable across
    // ResetWorld().
    engine::Settings& store() { return world->settings(); }

    engine::UiSlider* horizontal = nullptr;
    engine::UiSlider* vertical = nullptr;
    engine::UiToggle* toggle = nullptr;
    SensivitySave* save = nullptr;
};

TEST_F(SensivitySaveTest, FirstStartStoresTheDefaultsAndLaterStartsShowTheStoredValues) {
    // The has flags separate a key that was never written from one that holds zero; both must end
    // up at the default.
    struct Case {
        const char* what;
        bool hasH, hasV;
        float storedH, storedV;
        float min, max;
        float shownH, shownV;  // also what is stored afterwards
    };
    // Negative values are not treated as unset: -1 is clamped to the minimum 0.1 rather than
    // replaced by 0.5. The default is clamped too, so a range of 1 to 2 turns 0.5 into 1. NaN
    // needs a case of its own because it compares false with everything, so a plain zero or range
    // test would let it through.
    const Case cases[] = {
        {"a new player", false, false, 0, 0, 0.1f, 2, 0.5f, 0.5f},
        {"stored zeros count as unset", true, true, 0, 0, 0.1f, 2, 0.5f, 0.5f},
        {"stored values", true, true, 1.25f, 0.3f, 0.1f, 2, 1.25f, 0.3f},
        {"one set, one not", true, false, 1.75f, 0, 0.1f, 2, 1.75f, 0.5f},
        {"a range that clamps the default", false, false, 0, 0, 1, 2, 1, 1},
        {"a stored value beyond the range", true, true, 5, -1, 0.1f, 2, 2, 0.1f},
        {"stored NaN and infinity count as unset", true, true, NAN, INFINITY, 0.1f, 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, values stored by the previous case would make a later "unset" case
        // look set.
        ResetWorld();
        // Stored before the screen's first frame, which is when the values are read.
        if (c.hasH) store().SetFloat(SensivitySave::kHorizontalKey, c.storedH);
        if (c.hasV) store().SetFloat(SensivitySave::kVerticalKey, c.storedV);
        MakeScreen(c.min, c.max);
        Frame();
        EXPECT_FLOAT_EQ(horizontal->value, c.shownH);
        EXPECT_FLOAT_EQ(vertical->value, c.shownV);
        // The corrected value is written back as well as shown: a stored 5 with a maximum of 2
        // leaves 2 in the store.
        EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kHorizontalKey), c.shownH);
        EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kVerticalKey), c.shownV);
        EXPECT_EQ(Errors(), 0) << LogText();
    }
}

TEST_F(SensivitySaveTest, TheToggleShowsAnyNonZeroStoredReverseAsOnAndSavesExactlyOneOrZero) {
    // As above, stored tells a missing key from a stored 0; value is ignored when it is false.
    struct Case {
        bool stored;
        int value;
        bool shown;
    };
    const Case cases[] = {
        {false, 0, false}, {true, 0, false}, {true, 1, true}, {true, 7, true}, {true, -3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ResetWorld();
        if (c.stored) store().SetInt(SensivitySave::kReverseKey, c.value);
        MakeScreen();
        Frame();
        EXPECT_EQ(toggle->isOn, c.shown);
        // Two clicks cover both directions. A stored 7 shows as on, the first click stores 0 and
        // the second stores 1, so the original 7 does not come back.
        toggle->Click();
        EXPECT_EQ(store().GetInt(SensivitySave::kReverseKey), c.shown ? 0 : 1);
        toggle->Click();
        EXPECT_EQ(store().GetInt(SensivitySave::kReverseKey), c.shown ? 1 : 0);
    }
}

TEST_F(SensivitySaveTest, EveryControlChangeIsStoredAtOnceAndIndependently) {
    MakeScreen();
    Frame();
    // SetValue raises the change event, which runs the save. The vertical key still holds the 0.5
    // that the first start stored.
    horizontal->SetValue(1.6f);
    EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kHorizontalKey), 1.6f);
    EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kVerticalKey), 0.5f);
    vertical->SetValue(0.2f);
    EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kVerticalKey), 0.2f);
    EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kHorizontalKey), 1.6f);
    // The saves read the controls as they are, whoever calls them.
    horizontal->SetValueWithoutNotify(0.9f);
    // The slider was moved without an event, so the store still holds 1.6 until this message makes
    // the save read the control.
    save->object().SendMessage("SaveHorizontalValue");
    EXPECT_FLOAT_EQ(store().GetFloat(SensivitySave::kHorizontalKey), 0.9f);
    // The values outlive the screen: a second screen shows them.
    world->Destroy(&save->object());
    // Lets the destruction take effect before a second screen is built. The world is not reset
    // here, because its settings must survive.
    Frame();
    MakeScreen();
    Frame();
    // MakeScreen has repointed the members to new sliders that begin at 1, so 0.9 and 0.2 can only
    // come from the store.
    EXPECT_FLOAT_EQ(horizontal->value, 0.9f);
    EXPECT_FLOAT_EQ(vertical->value, 0.2f);
}

}  // namespace
}  // namespace kosmara::testing
