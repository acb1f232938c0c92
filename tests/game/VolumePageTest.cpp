// The sound settings page: the corner button opens it, its buttons step the two volumes within 0 to
// 100 % and store them, and each change clicks.
#include "game/VolumePage.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "support/TestWorld.h"

using engine::Vector2;

namespace {

// Drives the page through simulated mouse clicks, then checks the outcome in three places: the GUI
// draw list, the stored settings and the audio source's count of one-shots.
class VolumePageTest : public kosmara::testing::TestWorld {
protected:
    void SetUp() override {
        page = &MakeWith<VolumePage>("VolumePage");
        // The source goes on the page's own object, and both it and the clip are in place before
        // the first frame runs.
        audio = &page->object().AddComponent<engine::AudioSource>();
        page->clickSound = &world->CreateAsset<engine::AudioClip>("Click", 0.05f);
        Frame();
    }
    // Press and release fall in separate frames, and frames run after the release, so callers read
    // a draw list made after the click.
    void Click(Vector2 at) {
        world->input().SetMousePosition(at);
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
        Frames(2);
    }
    // Searches the latest draw list by id; "(none)" means that nothing with this id was drawn, as
    // when the page is closed.
    std::string Label(const char* id) const {
        for (const engine::DrawCommand& c : world->gui().drawList())
            if (std::string_view(c.id) == id) return c.text;
        return "(none)";
    }
    // The default of -1 lies outside the 0 to 1 range, so a key never written cannot pass for a
    // volume.
    float Stored(const char* key) const { return world->settings().GetFloat(key, -1.0f); }
    // On the 1920 x 1080 screen the page's rows are at 130 and 210, "-" at 1720, "+" at 1810.
    static constexpr Vector2 kCorner{1820, 45};
    // Each point lies 35 right of and 25 below its button's corner: 1720 + 35 = 1755, 130 + 25 =
    // 155.
    static constexpr Vector2 kMasterDown{1755, 155}, kMasterUp{1845, 155};
    static constexpr Vector2 kEffectsDown{1755, 235}, kEffectsUp{1845, 235};

    VolumePage* page = nullptr;
    engine::AudioSource* audio = nullptr;
};

TEST_F(VolumePageTest, TheCornerButtonOpensAndClosesThePage) {
    EXPECT_FALSE(page->open);
    EXPECT_EQ(Label(VolumePage::kMasterLabel), "(none)");
    Click(kCorner);
    EXPECT_TRUE(page->open);
    EXPECT_EQ(Label(VolumePage::kMasterLabel), "Master  100 %");  // nothing stored: full volume
    EXPECT_EQ(Label(VolumePage::kEffectsLabel), "Effects  100 %");
    Click(kCorner);
    EXPECT_FALSE(page->open);
}

TEST_F(VolumePageTest, ButtonsStepTheStoredVolumesWithinRange) {
    Click(kCorner);
    Click(kMasterUp);  // already full
    EXPECT_FLOAT_EQ(Stored(VolumePage::kMasterKey), 1.0f);
    for (int i = 0; i < 3; ++i)
        Click(kMasterDown);
    EXPECT_FLOAT_EQ(Stored(VolumePage::kMasterKey), 0.7f);
    EXPECT_EQ(Label(VolumePage::kMasterLabel), "Master  70 %");
    // Ten steps of 0.1 already reach 0, so the last two must change nothing; the single step up
    // then gives 0.1.
    for (int i = 0; i < 12; ++i)
        Click(kEffectsDown);
    EXPECT_FLOAT_EQ(Stored(VolumePage::kEffectsKey), 0.0f);
    Click(kEffectsUp);
    EXPECT_FLOAT_EQ(Stored(VolumePage::kEffectsKey), 0.1f);
    EXPECT_FLOAT_EQ(Stored(VolumePage::kMasterKey), 0.7f);  // the rows keep to their own keys
    // No frame runs between the two counts, so a sound that ends cannot disturb the difference.
    const int sounding = audio->oneShotCount();
    page->MasterUp();
    EXPECT_EQ(audio->oneShotCount(), sounding + 1);  // each change clicks at the new level
}

TEST_F(VolumePageTest, ABadStoredValueReadsAsFullOrClamped) {
    engine::Settings& s = world->settings();
    s.SetFloat(VolumePage::kMasterKey, 3.0f);
    EXPECT_EQ(VolumePage::Read(s, VolumePage::kMasterKey), 1.0f);
    s.SetFloat(VolumePage::kMasterKey, -2.0f);
    EXPECT_EQ(VolumePage::Read(s, VolumePage::kMasterKey), 0.0f);
    // NaN compares false with every bound, so a plain range check would not catch it; it must read
    // as full.
    s.SetFloat(VolumePage::kMasterKey, std::nanf(""));
    EXPECT_EQ(VolumePage::Read(s, VolumePage::kMasterKey), 1.0f);
    EXPECT_EQ(VolumePage::Read(s, VolumePage::kEffectsKey), 1.0f);  // absent
}

}  // namespace
