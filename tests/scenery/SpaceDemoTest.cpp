// The "SpaceDemo" scene as shipped: it loads without errors and its backdrop runs: stars around the main
// camera, the dust and fog fields filled, the planet and moon turning, the camera following its target.
#include "SceneryTestSupport.h"
#include "engine/content/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "scenery/CameraFollow.h"
#include "scenery/Moon.h"
#include "scenery/SpaceParticles.h"
#include "scenery/StaticStars.h"

using engine::SceneObject;
using engine::Vector3;
using namespace Vantrel::Kosmara;

namespace {

class SpaceDemoTest : public kosmara::testing::SceneryTest {
protected:
    void Open() {
        world->scenes().Load("SpaceDemo");
        Frame();
        ASSERT_EQ(world->scenes().ActiveName(), "SpaceDemo") << LogText();
    }
};

TEST_F(SpaceDemoTest, TheBackdropRunsAroundTheMainCamera) {
    Open();
    Frames(120);
    EXPECT_EQ(Errors(), 0) << LogText();
    engine::Camera* main = engine::Camera::main(*world);
    ASSERT_NE(main, nullptr);
    auto* stars = main->GetComponent<StaticStars>();
    ASSERT_NE(stars, nullptr);
    ASSERT_TRUE(stars->customSkybox);
    EXPECT_EQ(stars->customSkybox->transform().parent(), &main->transform());
    EXPECT_EQ(stars->customSkybox->transform().position(), Vector3::zero());
    EXPECT_NE(main->GetComponent<CameraFollow>()->target.get(), nullptr);

    for (const char* name : {"Main Camera/SpaceParticles", "Main Camera/SpaceFog"}) {
        SceneObject* field = world->Find(name);
        ASSERT_NE(field, nullptr) << name;
        const auto& sp = *field->GetComponent<SpaceParticles>();
        const auto& ps = *field->GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(ps.simulationSpace, engine::ParticleSystemSimulationSpace::World) << name;
        EXPECT_EQ(ps.particleCount(), sp.maxParticles) << name;
    }
    EXPECT_EQ(world->Find("Main Camera/SpaceParticles")->GetComponent<SpaceParticles>()->maxParticles, 1000);
    EXPECT_EQ(world->Find("Main Camera/SpaceFog")->GetComponent<SpaceParticles>()->maxParticles, 200);

    SceneObject* moon = world->Find("Moon");
    ASSERT_NE(moon, nullptr);
    ASSERT_NE(moon->GetComponent<Moon>(), nullptr);
    ASSERT_NE(moon->transform().Find("MoonObject"), nullptr);
    const Vector3 before = moon->transform().Find("MoonObject")->position();
    Frames(60);
    EXPECT_GT(Vector3::Distance(moon->transform().Find("MoonObject")->position(), before), 1.0f);
}

}  // namespace
