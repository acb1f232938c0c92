// SpaceSceneCamera: rotation and field of view from the parent camera, never its position; the relative
// move by the focus object's travel; the first pass; Move; the view switcher's retargeting message.
#include "scenery/SpaceSceneCamera.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "kit/ViewSwitcher.h"
#include "scenery/SceneryTypes.h"
#include "support/TestWorld.h"

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;
using Vantrel::Kosmara::SpaceSceneCamera;

namespace {

// Compares each axis on its own within an absolute tolerance, so a failure names the axis that is
// off. Failures are non-fatal and the test goes on.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Sets up a main camera at the origin and a background camera that reads from it. No frame runs in
// the constructor, so a test can still change fields or positions before the first pass.
class SpaceSceneCameraTest : public kosmara::testing::TestWorld {
protected:
    SpaceSceneCameraTest() {
        RegisterGameTypes(engine::TypeRegistry::Global());
        RegisterSceneryTypes(engine::TypeRegistry::Global());
        engine::SceneObject& main = Make("Main Camera");
        main.SetTag("MainCamera");
        mainCamera = &main.AddComponent<Camera>();
        mainCamera->fieldOfView = 75;
        engine::SceneObject& space = Make("SpaceCamera");
        space.SetTag("SpaceScene_Camera");
        space.SetLayer(20);
        spaceView = &space.AddComponent<Camera>();
        spaceCamera = &space.AddComponent<SpaceSceneCamera>();
        spaceCamera->parentCamera = mainCamera;
        // Away from the origin and different on each axis, so a copied, zeroed or swapped position
        // cannot go unnoticed.
        space.transform().SetPosition(Vector3(1, 2, 3));
    }
    engine::Transform& main() { return mainCamera->transform(); }
    engine::Transform& space() { return spaceCamera->transform(); }

    // These point at components on objects that belong to the test world; the fixture does not own
    // them.
    Camera* mainCamera = nullptr;
    Camera* spaceView = nullptr;
    SpaceSceneCamera* spaceCamera = nullptr;
};

TEST_F(SpaceSceneCameraTest, CopiesRotationAndFieldOfViewButNeverThePosition) {
    main().SetPositionAndRotation(Vector3(500, 0, 0), Quaternion::Euler(10, 20, 30));
    Frame();
    EXPECT_LT(Quaternion::Angle(space().rotation(), Quaternion::Euler(10, 20, 30)), 0.01f);
    EXPECT_FLOAT_EQ(spaceView->fieldOfView, 75);
    ExpectNear(space().position(), Vector3(1, 2, 3));

    // Travel of the parent with relativeSpeed 0 does not move it either; only Move does.
    main().SetPosition(Vector3(900, 50, -20));
    Frame();
    ExpectNear(space().position(), Vector3(1, 2, 3));
    // Move acts at once, with no frame in between. The camera is turned by now, yet z goes from 3
    // to 10 and x and y stay, so the offset is along the world axes.
    spaceCamera->Move(Vector3(0, 0, 7));
    ExpectNear(space().position(), Vector3(1, 2, 10));
}

TEST_F(SpaceSceneCameraTest, InheritFovOffKeepsItsOwnFieldOfViewAndStillTurns) {
    spaceCamera->inheritFOV = false;
    // Differs from the parent's 75, so a copied value would show.
    spaceView->fieldOfView = 40;
    main().SetRotation(Quaternion::Euler(0, 90, 0));
    Frame();
    EXPECT_FLOAT_EQ(spaceView->fieldOfView, 40);
    EXPECT_LT(Quaternion::Angle(space().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(SpaceSceneCameraTest, RelativeSpeedMovesByThatFractionOfTheFocusTravelAndTheFirstPassMovesNothing) {
    spaceCamera->relativeSpeed = 0.5f;
    main().SetPosition(Vector3(100, 0, 0));  // before the first pass: not counted as travel
    Frame();
    ExpectNear(space().position(), Vector3(1, 2, 3));
    EXPECT_EQ(spaceCamera->relativeFocusObject.get(), &main()) << "defaults to the parent's transform";

    main().SetPosition(Vector3(100, 0, 10));
    Frame();
    // The focus travelled 10 along z; half of that is 5, so z goes from 3 to 8.
    ExpectNear(space().position(), Vector3(1, 2, 8));
    // Each pass measures from the focus position of the pass before. Measuring from the first one
    // would add another 5 and give 13.
    Frame();  // no travel, no move
    ExpectNear(space().position(), Vector3(1, 2, 8));
}

TEST_F(SpaceSceneCameraTest, AnExplicitFocusObjectIsFollowedInsteadOfTheParent) {
    engine::SceneObject& craft = Make("Craft");
    spaceCamera->relativeFocusObject = craft.transform();
    spaceCamera->relativeSpeed = 0.001f;
    // The first pass takes the craft's starting position at the origin as the base for its travel.
    Frame();
    craft.transform().SetPosition(Vector3(-2000, 0, 0));
    main().SetPosition(Vector3(0, 999, 0));
    Frame();
    // -2000 times 0.001 is -2, so x goes from 1 to -1. If the parent's travel counted, y would
    // rise to 2.999.
    ExpectNear(space().position(), Vector3(-1, 2, 3));
}

TEST_F(SpaceSceneCameraTest, ViewSwitcherRetargetsItByName) {
    engine::SceneObject& cockpit = Make("Cockpit");
    Camera& cockpitCamera = cockpit.AddComponent<Camera>();
    cockpitCamera.fieldOfView = 50;
    cockpit.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    ViewSwitcher& views = MakeWith<ViewSwitcher>("Views");
    views.Cameras.emplace_back(mainCamera->object());
    views.Cameras.emplace_back(cockpit);
    Frame();
    EXPECT_EQ(spaceCamera->parentCamera.get(), mainCamera);

    // The parent camera changes within this call; the field of view and rotation follow in the
    // next frame's pass.
    views.SwitchCamera(1);
    EXPECT_EQ(spaceCamera->parentCamera.get(), &cockpitCamera);
    Frame();
    EXPECT_FLOAT_EQ(spaceView->fieldOfView, 50);
    EXPECT_LT(Quaternion::Angle(space().rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
}

TEST_F(SpaceSceneCameraTest, WithoutAParentCameraItStaysPut) {
    // Cleared before the first pass, so there is no parent transform for the focus object to
    // default to.
    spaceCamera->parentCamera = nullptr;
    // At full speed any travel counted by mistake would move the camera by its whole length.
    spaceCamera->relativeSpeed = 1;
    Frames(3);
    ExpectNear(space().position(), Vector3(1, 2, 3));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
