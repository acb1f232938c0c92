// The views a mission opens on: the chase camera from the first frame and after every restart, and a
// cockpit camera that sits where a pilot's eyes would be, outside the craft's own hull.
#include <vector>

#include "app/AllTypes.h"
#include "engine/Engine.h"
#include "engine/content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshHolder.h"
#include "game/GameUI.h"
#include "game/Mainmeu.h"
#include "game/PlayerController.h"
#include "kit/ViewSwitcher.h"
#include "scenery/SpaceSceneCamera.h"
#include "support/TestWorld.h"

using engine::Camera;
using engine::SceneObject;
using engine::Vector3;

namespace {

class GameSceneViewTest : public kosmara::testing::TestWorld {
protected:
    GameSceneViewTest() {
        kosmara::app::RegisterAllTypes();
        Mainmeu::ActiveSceneName = "Mission1";
    }
    ~GameSceneViewTest() override { Mainmeu::ResetActiveSceneName(); }

    // The names of the objects whose camera is enabled, the backdrop's own camera left out.
    std::vector<std::string> EnabledViews() {
        std::vector<std::string> out;
        for (Camera* c : world->FindAll<Camera>())
            if (c->enabled() && c->object().name() != "SpaceCamera") out.push_back(c->object().name());
        return out;
    }
    void ExpectChaseView(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(EnabledViews(), std::vector<std::string>{"Chase"});
        auto* views = world->FindFirst<ViewSwitcher>();
        ASSERT_NE(views, nullptr);
        ASSERT_NE(views->ActiveCamera(), nullptr);
        EXPECT_EQ(views->ActiveCamera()->object().name(), "Chase");
        auto* space = world->Find("SpaceCamera")->GetComponent<Vantrel::Kosmara::SpaceSceneCamera>();
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->parentCamera.get(), views->ActiveCamera()) << "the backdrop follows the switch";
    }
};

TEST_F(GameSceneViewTest, AMissionOpensOnTheChaseViewAndARestartComesBackToIt) {
    world->scenes().Load("GameScene");
    Frames(10);
    ExpectChaseView("first load");
    world->FindFirst<ViewSwitcher>()->NextCamera();  // the player looks around, then restarts
    Frame();
    EXPECT_EQ(EnabledViews(), std::vector<std::string>{"Cockpit"});
    world->FindFirst<GameUI>()->RestartGame();
    Frames(10);
    ExpectChaseView("after the restart");
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(GameSceneViewTest, TheCockpitEyeAndItsNearPlaneLieOutsideEveryPartOfTheHull) {
    world->scenes().Load("GameScene");
    Frames(3);
    SceneObject& craft = world->FindFirst<PlayerController>()->object();
    SceneObject* cockpit =
        craft.transform().Find("Cockpit") ? &craft.transform().Find("Cockpit")->object() : nullptr;
    ASSERT_NE(cockpit, nullptr);
    const Camera& camera = *cockpit->GetComponent<Camera>();
    // The eye and the corners of the near plane (a generous square of it).
    const engine::Transform& eye = cockpit->transform();
    const float n = camera.nearClipPlane;
    std::vector<Vector3> points{eye.position()};
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            points.push_back(eye.TransformPoint(Vector3(x * n, y * n, n)));
    int parts = 0;
    for (engine::MeshHolder* holder : craft.GetComponentsInChildren<engine::MeshHolder>()) {
        if (!holder->sharedMesh) continue;
        ++parts;
        const engine::Bounds& b = holder->sharedMesh->bounds();
        for (const Vector3& p : points)
            EXPECT_FALSE(b.Contains(holder->transform().InverseTransformPoint(p)))
                << holder->object().name() << " holds the cockpit view point (" << p.x << ", " << p.y << ", "
                << p.z << ")";
    }
    EXPECT_GT(parts, 5) << "the hull's parts were found";
}

}  // namespace
