// Radar: the draw list of a repaint pass: the circle, the player's marker at its centre, then one blip
// per tagged object within range, placed by the craft's heading.
#include "kit/Radar.h"
#include "kit/RadarBlip.h"

#include "KitTestWorld.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

class RadarTest : public kosmara::testing::KitWorld {
protected:
    RadarTest() {
        craft = &Make("Craft");
        radar = &craft->AddComponent<Radar>();
        radar->Center = {200, 300};
        radar->Radius = 100;
        radar->Range = 1000;
        radar->BlipSize = 8;
    }
    SceneObject& Contact(const Vector3& at, const std::string& tag = "Enemy", SceneObject* parent = nullptr) {
        SceneObject& o = Make("Contact", parent);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        return o;
    }
    // Centres of the drawn blips (every command after the circle and the player's marker).
    std::vector<Vector2> Blips() const {
        std::vector<Vector2> out;
        const auto& list = world->gui().drawList();
        for (size_t i = 2; i < list.size(); ++i)
            out.push_back(list[i].rect.center());
        return out;
    }
    static void ExpectNear(const std::vector<Vector2>& got, const std::vector<Vector2>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "blip " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "blip " << i;
        }
    }

    SceneObject* craft = nullptr;
    Radar* radar = nullptr;
};

TEST_F(RadarTest, CircleThenABlipPerTaggedObjectWithinRange) {
    Contact({0, 0, 500});                 // ahead: up
    Contact({-1000, 0, 0});               // left, at the edge of the range
    Contact({300, 50, -400});             // behind and to the right (height does not matter)
    Contact({0, 0, 1001});                // out of range
    Contact({0, 0, 100}, "Player");       // not a listed tag
    Contact({0, 0, 10}, "Enemy", craft);  // the craft's own part
    Frame();
    const auto& list = world->gui().drawList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].kind, DrawKind::Box);
    EXPECT_EQ(list[0].rect, Rect(100, 200, 200, 200));
    ASSERT_NO_FATAL_FAILURE(ExpectNear(Blips(), {{200, 250}, {100, 300}, {230, 340}}));
    EXPECT_EQ(list[1].rect.center(), Vector2(200, 300)) << "the player's marker at the centre";
    for (size_t i = 2; i < list.size(); ++i) {
        EXPECT_FLOAT_EQ(list[i].rect.width, 8);
        EXPECT_FLOAT_EQ(list[i].rect.height, 8);
    }
}

TEST_F(RadarTest, TurnsWithTheHeadingOnlyNotWithPitchOrBank) {
    Contact({500, 0, 0});                                         // east
    Contact({0, 0, 500});                                         // north
    craft->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing east
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectNear(Blips(), {{200, 250}, {150, 300}}));
    craft->transform().SetRotation(Quaternion::Euler(30, 90, 40));  // same heading, pitched and banked
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectNear(Blips(), {{200, 250}, {150, 300}}));
}

TEST_F(RadarTest, TexturesAndTheDefaultCornerPlacement) {
    auto& bg = world->CreateAsset<Texture2D>("RadarBg", 128, 128);
    auto& blip = world->CreateAsset<Texture2D>("Blip", 8, 8);
    radar->Background = &bg;
    radar->Blip = &blip;
    radar->Center = Radar().Center;  // the default: 130 px in from the top-right corner
    Contact({0, 0, 0.5f});
    Frame();
    const auto& list = world->gui().drawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, DrawKind::Texture);
    EXPECT_EQ(list[0].texture.get(), &bg);
    EXPECT_EQ(list[0].rect, Rect(1920 - 130 - 100, 30, 200, 200));
    EXPECT_EQ(list[1].kind, DrawKind::Box) << "no marker image: a box";
    EXPECT_EQ(list[2].texture.get(), &blip);
}

// Kinds: an object with a RadarBlip shows with its own image and size, the rest with the radar's blip;
// the player's marker is an image when one is set.
TEST_F(RadarTest, EachKindShowsWithItsOwnBlipAndThePlayerWithItsMarker) {
    auto& blip = world->CreateAsset<Texture2D>("Blip", 8, 8);
    auto& carrierBlip = world->CreateAsset<Texture2D>("CarrierBlip", 16, 16);
    auto& marker = world->CreateAsset<Texture2D>("Marker", 16, 16);
    radar->Blip = &blip;
    radar->PlayerMarker = &marker;
    radar->PlayerMarkerSize = 20;
    radar->TargetTags = {"Enemy", "Missile"};
    Contact({0, 0, 500});  // a fighter: the radar's blip
    RadarBlip& carrier = Contact({0, 0, -500}).AddComponent<RadarBlip>();
    carrier.Blip = &carrierBlip;
    carrier.Size = 20;
    RadarBlip& missile = Contact({500, 0, 0}, "Missile").AddComponent<RadarBlip>();
    missile.Size = 5;  // no image of its own: the radar's, at its size
    Frame();
    const auto& list = world->gui().drawList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].texture.get(), &marker);
    EXPECT_EQ(list[1].rect, Rect(190, 290, 20, 20));
    EXPECT_EQ(list[2].texture.get(), &blip);
    EXPECT_FLOAT_EQ(list[2].rect.width, 8);
    EXPECT_EQ(list[3].texture.get(), &carrierBlip);
    EXPECT_EQ(list[3].rect, Rect(190, 340, 20, 20));
    EXPECT_EQ(list[4].texture.get(), &blip);
    EXPECT_EQ(list[4].rect, Rect(247.5f, 297.5f, 5, 5));
}

}  // namespace
