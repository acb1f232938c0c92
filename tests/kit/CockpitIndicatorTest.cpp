// CockpitIndicator: the draw list of a repaint pass: crosshair, then a marker (and distance) per
// tagged object in front of the main camera.
#include "kit/CockpitIndicator.h"

#include "kit/LabelLayout.h"

#include "KitTestWorld.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "kit/ViewSwitcher.h"

using namespace engine;

namespace {

// Each test places tagged contacts around a craft and a main camera, runs a frame so that the
// indicator repaints, and compares the GUI draw list entry by entry. The order of that list
// matters: the crosshair comes first, then for each contact its marker, followed by its distance
// label when ShowDistance is on. Expected positions assume a 1920 by 1080 screen, whose centre is
// (960, 540).
class CockpitIndicatorTest : public kosmara::testing::KitWorld {
protected:
    CockpitIndicatorTest() {
        SceneObject& camObject = Make("Main Camera");
        camObject.SetTag("MainCamera");
        cam = &camObject.AddComponent<Camera>();
        craft = &Make("Craft");
        indicator = &craft->AddComponent<CockpitIndicator>();
    }
    // The position is set after parenting and through SetPosition, so a contact under the craft is
    // placed the same way as a free one.
    SceneObject& Contact(const Vector3& at, const std::string& tag = "Enemy", SceneObject* parent = nullptr) {
        SceneObject& o = Make("Contact", parent);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        return o;
    }
    const std::vector<DrawCommand>& List() const { return world->gui().drawList(); }

    Camera* cam = nullptr;
    SceneObject* craft = nullptr;
    CockpitIndicator* indicator = nullptr;
};

TEST_F(CockpitIndicatorTest, CrosshairWhereTheNosePointsAndMarkersOnTargetsInView) {
    Contact({0, 0, 100});                 // dead ahead
    Contact({10, 0, 100});                // a little to the right
    Contact({0, 0, -100});                // behind the camera
    Contact({1000, 0, 100});              // in front but off the screen
    Contact({0, 0, 6000});                // beyond MaxDistance
    Contact({0, 0, 50}, "Player");        // not a target tag
    Contact({0, 0, 20}, "Enemy", craft);  // the craft's own part
    Frame();
    const auto& list = List();
    // One crosshair plus two entries for each of the two visible contacts. The other five contacts
    // each fail for a different reason, so an extra entry points to the filter that let it
    // through.
    ASSERT_EQ(list.size(), 5u);  // crosshair, two markers with their distances
    EXPECT_EQ(list[0].kind, DrawKind::Label);
    EXPECT_EQ(list[0].text, "+");
    // The crosshair is a 64-unit square around the screen centre, so its corner is at (928, 508);
    // the 32-unit marker below starts at (944, 524).
    EXPECT_EQ(list[0].rect, Rect(960 - 32, 540 - 32, 64, 64));

    EXPECT_EQ(list[1].kind, DrawKind::Box);
    EXPECT_EQ(list[1].rect, Rect(960 - 16, 540 - 16, 32, 32));
    EXPECT_EQ(list[2].kind, DrawKind::Label);
    EXPECT_EQ(list[2].text, "100");

    // The expected x comes from the camera's own projection, so the check does not depend on the
    // field of view. The contact is level with the camera, so y stays at the centre, 540.
    const Vector3 right = cam->WorldToScreenPoint({10, 0, 100});
    EXPECT_GT(right.x, 960);
    EXPECT_NEAR(list[3].rect.center().x, right.x, 1e-3f);
    EXPECT_NEAR(list[3].rect.center().y, 540, 1e-3f);
    EXPECT_EQ(list[4].text, "100") << "distance in whole units (100.5 shows as 100)";
}

TEST_F(CockpitIndicatorTest, TexturesAndNoDistanceLabels) {
    auto& cross = world->CreateAsset<Texture2D>("Cross", 64, 64);
    auto& marker = world->CreateAsset<Texture2D>("Marker", 32, 32);
    indicator->Crosshair = &cross;
    indicator->TargetMarker = &marker;
    indicator->ShowDistance = false;
    // With distances off, each contact adds a single entry: one crosshair and two markers make
    // three. Both tags use the same marker texture, so the order of the two contacts is not
    // tested.
    indicator->TargetTags = {"Enemy", "Carrier"};
    Contact({0, 0, 100});
    Contact({0, 0, 200}, "Carrier");
    Frame();
    const auto& list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].texture.get(), &cross);
    EXPECT_EQ(list[1].texture.get(), &marker);
    EXPECT_EQ(list[2].texture.get(), &marker);
}

TEST_F(CockpitIndicatorTest, NothingWithoutAMainCamera) {
    Contact({0, 0, 100});
    // The camera object and its tag stay in the world; only the component is disabled, and that
    // alone must suppress the crosshair as well as the marker.
    cam->SetEnabled(false);
    Frame();
    EXPECT_TRUE(List().empty());
}

TEST_F(CockpitIndicatorTest, InACockpitViewItDrawsThroughTheViewSwitchersCamera) {
    // An untagged cockpit camera turned 90 degrees right: the target ahead of it is off to the craft's side.
    SceneObject& cockpit = Make("Cockpit");
    cockpit.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    cockpit.AddComponent<Camera>();
    auto& views = MakeWith<ViewSwitcher>("Views");
    // The order of these calls fixes the indices: the main camera is 0 and the cockpit camera is
    // 1, the one switched to below.
    views.AddCamera(cam->object());
    views.AddCamera(cockpit);
    // A turn of 90 degrees about y points the cockpit camera along +x, so this contact is dead
    // ahead and its marker lands on the screen centre. For the main camera, which looks along +z,
    // it lies at depth 0.
    Contact({100, 0, 0});
    indicator->ShowDistance = false;
    Frame();
    views.SwitchCamera(1);
    // The list still holds the main camera's pass until another frame repaints it through the
    // cockpit camera.
    Frame();
    const auto& list = List();
    ASSERT_EQ(list.size(), 1u) << "no crosshair (the nose points out of this view), one marker";
    EXPECT_EQ(list[0].kind, DrawKind::Box);
    EXPECT_NEAR(list[0].rect.center().x, 960, 1e-3f);
    EXPECT_NEAR(list[0].rect.center().y, 540, 1e-3f);
}

TEST_F(CockpitIndicatorTest, KeepsItsOrderedCameraListWithEmptyEntries) {
    SceneObject& a = Make("CockpitA");
    auto& ca = a.AddComponent<Camera>();
    // Empty entries must keep their places, because the order of the list carries meaning. A frame
    // must not compact it, so the real camera stays at index 1.
    indicator->CockpitCameras = {Ref<Camera>(), &ca, Ref<Camera>()};
    Frame();
    ASSERT_EQ(indicator->CockpitCameras.size(), 3u);
    EXPECT_FALSE(indicator->CockpitCameras[0]);
    EXPECT_EQ(indicator->CockpitCameras[1].get(), &ca);
}

// A crowd: forty targets within a few pixels of each other on screen. Every distance label drawn is
// clear of every other, the first keeps its place under its marker, and the rest stack below and
// above it or are left out.
TEST_F(CockpitIndicatorTest, DistanceLabelsOfACrowdNeverOverlap) {
    for (int i = 0; i < 40; ++i)
        Contact({static_cast<float>(i % 5) * 0.4f, static_cast<float>(i / 5) * 0.3f, 200.0f + i});
    Frame();
    std::vector<Rect> labels;
    for (const DrawCommand& c : List())
        if (c.kind == DrawKind::Label && c.text != "+") labels.push_back(c.rect);
    ASSERT_GE(labels.size(), 5u);
    EXPECT_LT(labels.size(), 40u) << "a crowd this tight cannot label everyone";
    for (size_t a = 0; a < labels.size(); ++a)
        for (size_t b = a + 1; b < labels.size(); ++b)
            EXPECT_FALSE(LabelLayout::Overlap(labels[a], labels[b])) << "labels " << a << " and " << b;
    EXPECT_EQ(indicator->labels().placed().size(), labels.size());
}

TEST(LabelLayoutTest, AFreeSpotIsTakenAsWantedAndACrowdedOneStepsDownThenUp) {
    LabelLayout layout;
    Rect placed;
    ASSERT_TRUE(layout.Place({100, 100, 40, 18}, placed));
    EXPECT_EQ(placed, Rect(100, 100, 40, 18));
    ASSERT_TRUE(layout.Place({110, 105, 40, 18}, placed));
    EXPECT_EQ(placed, Rect(110, 125, 40, 18)) << "one step (18 + 2) down";
    ASSERT_TRUE(layout.Place({90, 110, 40, 18}, placed));
    EXPECT_EQ(placed, Rect(90, 150, 40, 18)) << "there, a step down and a step up are taken: two down";
    ASSERT_TRUE(layout.Place({300, 100, 40, 18}, placed));
    EXPECT_EQ(placed, Rect(300, 100, 40, 18)) << "far away: where it wants";
    // Nine spots per label; a tenth label on one spot has none left.
    LabelLayout full;
    int shown = 0;
    for (int i = 0; i < 10; ++i)
        shown += full.Place({0, 0, 40, 18}, placed) ? 1 : 0;
    EXPECT_EQ(shown, 1 + 2 * LabelLayout::kSteps);
}

}  // namespace
