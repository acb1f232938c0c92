// The game scene's backdrop camera: named, tagged and layered for the scenery, and turned by the
// mission's view switcher with every view, cockpit cameras included.
#include "app/AllTypes.h"
#include "engine/Engine.h"
#include "engine/content/Scenes.h"
#include "engine/render/Camera.h"
#include "game/Mainmeu.h"
#include "kit/ViewSwitcher.h"
#include "scenery/SpaceSceneCamera.h"
#include "support/TestWorld.h"

using engine::Camera;
using engine::Quaternion;
using Vantrel::Kosmara::SpaceSceneCamera;

namespace {

// The game scene carries the backdrop camera; the mission's view switcher turns it with every view.
class GameSceneSpaceCameraTest : public kosmara::testing::TestWorld {
protected:
    GameSceneSpaceCameraTest() {
        kosmara::app::RegisterAllTypes();
        Mainmeu::ActiveSceneName = "Mission1";
    }
    ~GameSceneSpaceCameraTest() override { Mainmeu::ResetActiveSceneName(); }
};

TEST_F(GameSceneSpaceCameraTest, TheMissionsViewSwitcherRetargetsTheSpaceCamera) {
    world->scenes().Load("GameScene");
    Frames(10);  // the load, then the mission and its craft
    engine::SceneObject* object = world->Find("SpaceCamera");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->tag(), "SpaceScene_Camera");
    EXPECT_EQ(object->layer(), 20);
    auto* space = object->GetComponent<SpaceSceneCamera>();
    ASSERT_NE(space, nullptr);
    auto* views = world->FindFirst<ViewSwitcher>();
    ASSERT_NE(views, nullptr);
    ASSERT_GE(views->Cameras.size(), 2u) << "the cockpit cameras are registered";
    for (int i = 0; i < static_cast<int>(views->Cameras.size()); ++i) {
        views->SwitchCamera(i);
        Frame();
        Camera* active = views->ActiveCamera();
        ASSERT_NE(active, nullptr);
        EXPECT_EQ(space->parentCamera.get(), active) << "view " << i;
        EXPECT_LT(Quaternion::Angle(object->transform().rotation(), active->transform().rotation()), 0.01f);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
