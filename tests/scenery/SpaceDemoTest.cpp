// The "SpaceDemo" scene as shipped: it loads without errors and its backdrop runs: stars around the main
// camera, the dust and fog fields filled, the planet and moon turning, the camera following its target.
#include <algorithm>

#include "SceneryTestSupport.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "scenery/CameraFollow.h"
#include "scenery/LaserShot.h"
#include "scenery/Moon.h"
#include "scenery/SpaceParticles.h"
#include "scenery/SpaceSceneCamera.h"
#include "scenery/Spaceship.h"
#include "scenery/StaticStars.h"
#include "scenery/TravelWarp.h"

using engine::SceneObject;
using engine::Vector3;
using namespace Vantrel::Kosmara;

namespace {

// Checks the scene as loaded, finding objects by path, name or tag and reading their components.
// Tests run further frames themselves where a behaviour needs time, such as the fields filling or
// the moon travelling.
class SpaceDemoTest : public kosmara::testing::SceneryTest {
protected:
    // Runs a single frame after the load; the ASSERT ends only this helper, hence the
    // ASSERT_NO_FATAL_FAILURE around each call.
    void Open() {
        world->scenes().Load("SpaceDemo");
        Frame();
        ASSERT_EQ(world->scenes().ActiveName(), "SpaceDemo") << LogText();
    }
    // Looked up on each call because the camera arrives with the loaded scene and does not exist
    // when the fixture is built.
    engine::Camera* MainCamera() const { return engine::Camera::main(*world); }
};

TEST_F(SpaceDemoTest, TheBackdropRunsAroundTheMainCamera) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Frames(120);
    EXPECT_EQ(Errors(), 0) << LogText();
    engine::Camera* main = engine::Camera::main(*world);
    ASSERT_NE(main, nullptr);
    auto* stars = main->GetComponent<StaticStars>();
    ASSERT_NE(stars, nullptr);
    ASSERT_TRUE(stars->customSkybox);
    EXPECT_EQ(stars->customSkybox->transform().parent(), &main->transform());
    // This is the world position: the skybox has to be at the world origin even though it hangs
    // under the camera.
    EXPECT_EQ(stars->customSkybox->transform().position(), Vector3::zero());
    EXPECT_NE(main->GetComponent<CameraFollow>()->target.get(), nullptr);

    for (const char* name : {"Main Camera/SpaceParticles", "Main Camera/SpaceFog"}) {
        SceneObject* field = world->Find(name);
        ASSERT_NE(field, nullptr) << name;
        const auto& sp = *field->GetComponent<SpaceParticles>();
        const auto& ps = *field->GetComponent<engine::ParticleSystem>();
        // In world space the particles do not ride along with the camera their field is parented
        // to.
        EXPECT_EQ(ps.simulationSpace, engine::ParticleSystemSimulationSpace::World) << name;
        // After 120 frames the count must equal the limit exactly, so no particle has expired
        // unreplaced and no second emission has added to it.
        EXPECT_EQ(ps.particleCount(), sp.maxParticles) << name;
    }
    // The loop compares each field with its own limit and would accept any value, even 0; these
    // two lines pin the shipped numbers.
    EXPECT_EQ(world->Find("Main Camera/SpaceParticles")->GetComponent<SpaceParticles>()->maxParticles, 1000);
    EXPECT_EQ(world->Find("Main Camera/SpaceFog")->GetComponent<SpaceParticles>()->maxParticles, 200);

    SceneObject* moon = world->Find("Moon");
    ASSERT_NE(moon, nullptr);
    ASSERT_NE(moon->GetComponent<Moon>(), nullptr);
    ASSERT_NE(moon->transform().Find("MoonObject"), nullptr);
    const Vector3 before = moon->transform().Find("MoonObject")->position();
    Frames(60);
    // The body sits away from the root's centre, so the root's turn carries it along an arc. A
    // spin about its own axis alone would leave its position unchanged and fail this.
    EXPECT_GT(Vector3::Distance(moon->transform().Find("MoonObject")->position(), before), 1.0f);
}

TEST_F(SpaceDemoTest, TheShipIsAssembledForFlightAndWarp) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Frame();
    EXPECT_EQ(Errors(), 0) << LogText();
    SceneObject* ship = world->Find("Spaceship");
    ASSERT_NE(ship, nullptr);
    const auto* controller = ship->GetComponent<Spaceship>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->thrusters.size(), 2u);
    for (const auto& t : controller->thrusters) {
        // Stops the test before the next line goes through an empty reference.
        ASSERT_TRUE(t);
        EXPECT_EQ(t->transform().parent(), &ship->transform());  // a direct child of the body
    }
    EXPECT_EQ(controller->weaponMountPoints.size(), 2u);
    ASSERT_TRUE(controller->laserShotPrefab);
    // The prefab reference is to a component, so the LaserShot is looked up on the object that
    // owns it.
    EXPECT_NE(controller->laserShotPrefab->object().GetComponent<LaserShot>(), nullptr);
    EXPECT_NE(ship->GetComponent<TravelWarp>(), nullptr);
    // Stricter than the non-null check in the backdrop test: the target has to be this ship's own
    // transform.
    EXPECT_EQ(MainCamera()->GetComponent<CameraFollow>()->target.get(), &ship->transform());
    // The warp needs the background camera; it turns with the main camera.
    SceneObject* space = world->FindWithTag("SpaceScene_Camera");
    ASSERT_NE(space, nullptr);
    // The tag lookup returns one object; the name confirms that the tag sits on the intended
    // camera.
    EXPECT_EQ(space->name(), "SpaceCamera");
    EXPECT_EQ(space->GetComponent<SpaceSceneCamera>()->parentCamera.get(), MainCamera());
    // The backdrop is on the deep-space layer, which the warp leaves alone.
    EXPECT_EQ(world->Find("Planet")->layer(), 20);
    EXPECT_EQ(world->Find("Moon/MoonObject")->layer(), 20);
}

// The warp pushes the scene back, but the star box is the camera's backdrop: it must stay on the
// origin through the whole warp, the ultra stage included, or the camera leaves it and the sky goes black.
TEST_F(SpaceDemoTest, TheStarBoxStaysOnTheOriginThroughAWholeWarp) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneObject* box = world->Find("Main Camera/CustomSkybox");
    ASSERT_NE(box, nullptr);
    const auto& warp = *world->Find("Spaceship")->GetComponent<TravelWarp>();
    SceneObject* asteroids = world->Find("SpaceAsteroids");
    const Vector3 asteroidsBefore = asteroids->transform().position();
    world->input().PressKey(engine::Key::LeftControl);
    Frames(60);
    world->input().PressKey(engine::Key::Space);
    float most = 0;
    bool ultra = false;
    int frames = 0;
    for (; frames < 60 * 12 && !(ultra && warp.warpState == TravelWarp::WarpState::NONE); ++frames) {
        if (frames == 150) world->input().PressKey(engine::Key::RightShift);
        if (frames == 300) world->input().ReleaseKey(engine::Key::RightShift);
        if (frames == 360) world->input().ReleaseKey(engine::Key::Space);
        Frame();
        ultra = ultra || warp.WarpSpeedMultiplier() > warp.maxSpeed + 1;
        const Vector3 at = box->transform().position();
        ASSERT_TRUE(kosmara::testing::Near(at, Vector3::zero(), 1e-3f)) << "frame " << frames;
        most = std::max(most, warp.WarpSpeedMultiplier());
    }
    EXPECT_TRUE(ultra) << "the ultra stage never ran (most " << most << ")";
    EXPECT_EQ(warp.warpState, TravelWarp::WarpState::NONE)
        << "the warp did not end in " << frames << " frames";
    // The warp did push the rest of the scene.
    EXPECT_GT(Vector3::Distance(asteroids->transform().position(), asteroidsBefore), 1000.0f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// 50 Hz physics under 60 fps frames: the ship's transform must move on every frame of the warp, or the
// warp sees no travel on that frame and pushes nothing, the background camera is not nudged and the
// chase camera jerks.
TEST_F(SpaceDemoTest, TheWarpPushesOnEveryFrame) {
    ASSERT_NO_FATAL_FAILURE(Open());
    SceneObject* ship = world->Find("Spaceship");
    const auto& warp = *ship->GetComponent<TravelWarp>();
    engine::Transform& space = world->Find("SpaceCamera")->transform();
    engine::Transform& chase = MainCamera()->transform();
    world->input().PressKey(engine::Key::LeftControl);
    Frames(60);
    world->input().PressKey(engine::Key::Space);
    Frame();
    int warpFrames = 0, still = 0, unnudged = 0, unchased = 0;
    for (int i = 0; i < 150; ++i) {
        const Vector3 shipBefore = ship->transform().position();
        const Vector3 spaceBefore = space.position();
        const Vector3 chaseBefore = chase.position();
        Frame();
        if (warp.warpState == TravelWarp::WarpState::NONE) continue;
        ++warpFrames;
        still += Vector3::Distance(ship->transform().position(), shipBefore) <= 0.1f;
        unnudged += space.position() == spaceBefore;
        unchased += Vector3::Distance(chase.position(), chaseBefore) <= 0.1f;
    }
    EXPECT_EQ(warpFrames, 150);
    EXPECT_EQ(still, 0) << "frames on which the ship did not move";
    EXPECT_EQ(unnudged, 0) << "frames on which the background camera was not nudged";
    EXPECT_EQ(unchased, 0) << "frames on which the chase camera stood still";
}

}  // namespace
