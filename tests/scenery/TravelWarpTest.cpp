// TravelWarp: the tunnel's set-up and mesh, the exclusion rules, the multiplier's ramps and states, the
// pushes of objects, dust and the background camera, hiding and re-showing, collider restoration, the
// ultra add-on and the strength threshold.
#include "scenery/TravelWarp.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "scenery/SceneryTypes.h"
#include "scenery/SpaceParticles.h"
#include "scenery/SpaceSceneCamera.h"
#include "support/TestWorld.h"

using engine::SceneObject;
using engine::Vector3;
using Vantrel::Kosmara::SpaceParticles;
using Vantrel::Kosmara::SpaceSceneCamera;
using Vantrel::Kosmara::TravelWarp;
using State = TravelWarp::WarpState;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TravelWarpTest : public kosmara::testing::TestWorld {
protected:
    TravelWarpTest() {
        RegisterSceneryTypes(engine::TypeRegistry::Global());
        Cameras();
    }
    // The main camera and the background space camera the warp nudges.
    void Cameras() {
        SceneObject& main = Make("Main Camera");
        main.SetTag("MainCamera");
        main.AddComponent<engine::Camera>();
        main.transform().SetPosition(Vector3(0, 0, -500));
        SceneObject& space = Make("SpaceCamera");
        space.SetTag("SpaceScene_Camera");
        space.SetLayer(20);
        spaceCamera = &space.AddComponent<SpaceSceneCamera>();
    }
    // The craft with its warp; the space camera above already exists.
    TravelWarp& Craft() {
        SceneObject& craft = Make("Craft");
        warp = &craft.AddComponent<TravelWarp>();
        return *warp;
    }
    SceneObject& Thing(const std::string& name, const Vector3& at) {
        SceneObject& o = Make(name);
        o.transform().SetPosition(at);
        return o;
    }
    // One frame in which the craft first travels `travel` (before the frame's after-update pass).
    void Fly(const Vector3& travel, int frames = 1, float dt = kDt) {
        for (int i = 0; i < frames; ++i) {
            engine::Transform& t = warp->transform();
            t.SetPosition(t.position() + travel);
            Frame(dt);
        }
    }
    float Strength() const { return warp->material()->GetFloat("_WarpStrength"); }
    bool TunnelShown() const {
        return warp->warpEffectTransform()->object().GetComponent<engine::MeshRenderer>()->enabled();
    }
    std::vector<std::string> Recorded() const {
        std::vector<std::string> out;
        for (const auto& r : warp->warpObjects())
            out.push_back(r.gameObject ? r.gameObject->name() : "<gone>");
        std::sort(out.begin(), out.end());
        return out;
    }

    SpaceSceneCamera* spaceCamera = nullptr;
    TravelWarp* warp = nullptr;
};

TEST_F(TravelWarpTest, SetUpBuildsTheHiddenTunnelWithItsMaterial) {
    TravelWarp& w = Craft();
    engine::Transform* effect = w.warpEffectTransform();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->object().name(), "WarpEffect");
    EXPECT_EQ(effect->parent(), &w.transform());
    ExpectNear(effect->localPosition(), Vector3(0, 0, 0), 1e-6f);
    ExpectNear(effect->localEulerAngles(), Vector3(90, 0, 0), 1e-3f);
    // The tube's axis (local y) lies along the craft's forward axis.
    ExpectNear(effect->TransformDirection(Vector3(0, 1, 0)), Vector3(0, 0, 1), 1e-5f);

    auto* holder = effect->object().GetComponent<engine::MeshHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->sharedMesh.get(), w.mesh());
    auto* renderer = effect->object().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->enabled());
    engine::Material* m = w.material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(renderer->sharedMaterial().get(), m);
    ASSERT_TRUE(m->shader());
    EXPECT_EQ(m->shader()->name, "Nebrix/NX_WarpFXDistortion");
    EXPECT_EQ(m->GetTextureScale("_NoiseTex"), engine::Vector2(1, 10));
    EXPECT_FLOAT_EQ(m->GetFloat("_WarpSpeed"), 0.5f);
    EXPECT_FLOAT_EQ(m->GetFloat("_WarpStrength"), 0.0f);
    EXPECT_FALSE(LogHas("There is no Space Camera"));
}

TEST_F(TravelWarpTest, TunnelMeshTables) {
    const engine::Mesh& mesh = *Craft().mesh();
    ASSERT_EQ(mesh.vertexCount(), 153);
    ASSERT_EQ(mesh.triangles().size(), 768u);
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    ExpectNear(v[0], Vector3(0, 50000, 0), 1e-3f);        // ring 0, tip
    ExpectNear(v[1], Vector3(250, 37500, 0), 1e-3f);      // ring 0, step 1
    ExpectNear(v[8], Vector3(0, -50000, 0), 1e-3f);       // ring 0, far tip
    ExpectNear(v[9 * 4 + 4], Vector3(0, 0, 250), 0.01f);  // ring 4: a quarter turn, the middle step
    ExpectNear(v[9 * 16 + 1], v[1], 1e-3f);               // ring 16 closes the seam
    ExpectNear(n[9 * 4], Vector3(0, 0, -1), 1e-5f);       // the tips' normals point at the axis too
    ExpectNear(n[9 * 8 + 3], Vector3(1, 0, 0), 1e-5f);
    EXPECT_NEAR(uv[10].x, 0.625f, 1e-6f);  // grows with the vertex index, not the ring
    EXPECT_NEAR(uv[10].y, 0.11111111f, 1e-6f);
    EXPECT_NEAR(uv[152].x, 9.5f, 1e-5f);
    EXPECT_NEAR(uv[152].y, 8 * 0.11111111f, 1e-5f);
    const auto& t = mesh.triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{9, 1, 0, 10, 1, 9}));
    // Last strip (r = 15), last step (s = 7).
    EXPECT_EQ(std::vector<int>(t.end() - 6, t.end()), (std::vector<int>{151, 143, 142, 152, 143, 151}));
    // Fronts face away from the axis: Cross(b - a, c - a) points outwards for a wall triangle.
    const Vector3 a = v[t[6]], b = v[t[7]], c = v[t[8]];
    const Vector3 normal = Vector3::Cross(b - a, c - a);
    const Vector3 centre = (a + b + c) / 3.0f;
    EXPECT_GT(Vector3::Dot(normal, Vector3(centre.x, 0, centre.z)), 0);
}

TEST_F(TravelWarpTest, ExclusionRulesLookAtEachObjectItself) {
    TravelWarp& w = Craft();
    Make("Plain");
    Make("Cam").AddComponent<engine::Camera>();
    Make("Lamp").AddComponent<engine::Light>();
    Make("Backdrop").SetLayer(20);
    SceneObject& dust = Make("Dust");
    dust.AddComponent<engine::ParticleSystem>();
    dust.AddComponent<SpaceParticles>();
    Make("Layer7").SetLayer(7);
    Make("Tagged").SetTag("NoWarp");
    SceneObject& listed = Make("Listed");
    Make("CraftPart", &w.object());
    SceneObject& holder = Make("Holder");  // its child's camera does not count for it
    Make("HeldCam", &holder).AddComponent<engine::Camera>();
    Make("Asleep").SetActive(false);
    w.excludedLayers = {7};
    w.excludedTags = {"NoWarp"};
    w.excludedGameObjects = {engine::Ref<SceneObject>(listed)};
    Frame();
    w.SetWarp(true);
    Frame();
    EXPECT_EQ(w.warpState, State::ACCELERATE);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"Holder", "Plain"}));

    // With the flags off, cameras, lights, the backdrop layer and the craft join the set.
    TravelWarp& w2 = w;
    w2.SetWarp(false);
    RunFor(0.2f);
    ASSERT_EQ(w2.warpState, State::NONE);
    w2.excludeCameras = w2.excludeLights = w2.excludeDeepSpaceLayer = w2.excludeSelf = false;
    w2.SetWarp(true);
    Frame();
    const auto all = Recorded();
    for (const char* name : {"Cam", "Lamp", "Backdrop", "Craft", "CraftPart", "WarpEffect", "HeldCam",
                             "Main Camera", "SpaceCamera"})
        EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
    for (const char* name : {"Dust", "Layer7", "Tagged", "Listed", "Asleep"})
        EXPECT_EQ(std::find(all.begin(), all.end(), name), all.end()) << name;
}

TEST_F(TravelWarpTest, DefaultRampsPushAndSound) {
    TravelWarp& w = Craft();
    auto& sound = w.object().AddComponent<engine::AudioSource>();
    w.audioSourceWarp = sound;
    SceneObject& rock = Thing("Rock", Vector3(0, 0, 100));
    Frame();
    w.SetWarp(true);
    Fly(Vector3(0, 0, 1));  // the start pass: the first step of the ramp
    EXPECT_EQ(w.warpState, State::ACCELERATE);
    EXPECT_NEAR(w.WarpSpeedMultiplier(), 10 * kDt, 1e-5f);
    EXPECT_TRUE(TunnelShown());
    Fly(Vector3(0, 0, 1), 119);  // 2 s of acceleration in all
    EXPECT_NEAR(w.WarpSpeedMultiplier(), 20, 0.2f);
    Fly(Vector3(0, 0, 1), 3);  // trimmed to the cap, in full warp
    EXPECT_EQ(w.warpState, State::WARP);
    EXPECT_FLOAT_EQ(w.WarpSpeedMultiplier(), 20);

    // At W = 20: 400,000 units per second against the travel, strength 1, volume 1, pitch 1.5.
    const float before = rock.transform().position().z;
    Fly(Vector3(0, 0, 1));
    EXPECT_NEAR(rock.transform().position().z - before, -400000 * kDt, 0.5f);
    EXPECT_FLOAT_EQ(Strength(), 1);
    EXPECT_FLOAT_EQ(sound.volume(), 1);
    EXPECT_FLOAT_EQ(sound.pitch(), 1.5f);
    EXPECT_FALSE(rock.activeSelf()) << "far beyond the hide distance by now";

    // Run-down: 2 s back to nothing, the tunnel hidden, the rock shown again wherever it is.
    w.SetWarp(false);
    Fly(Vector3(0, 0, 1));
    EXPECT_EQ(w.warpState, State::DECELERATE);
    EXPECT_TRUE(rock.activeSelf());
    Fly(Vector3(0, 0, 1), 120);
    EXPECT_EQ(w.warpState, State::NONE);
    EXPECT_FLOAT_EQ(w.WarpSpeedMultiplier(), 0);
    EXPECT_FALSE(TunnelShown());
    const Vector3 left = rock.transform().position();
    Fly(Vector3(0, 0, 1), 3);
    ExpectNear(rock.transform().position(), left, 1e-3f);  // nothing moves it back
}

// At 60, 30 and 25 frames a second: the dust and the pushed objects by the frame's share of the
// speed, the background camera by a fixed step per pass, whatever the frame time.
TEST_F(TravelWarpTest, PushesDustByTheTravelAndNudgesTheSpaceCamera) {
    for (float dt : {kDt, 1.0f / 30.0f, 1.0f / 25.0f}) {
        SCOPED_TRACE(dt);
        ResetWorld();
        Cameras();
        TravelWarp& w = Craft();
        SceneObject& dust = Make("Dust");
        dust.AddComponent<engine::ParticleSystem>();
        auto& field = dust.AddComponent<SpaceParticles>();
        SceneObject& rock = Thing("Rock", Vector3(0, 0, 100));
        Frame(dt);
        w.SetWarp(true);
        Fly(Vector3(0, 0, 2), static_cast<int>(2.2f / dt), dt);
        ASSERT_EQ(w.warpState, State::WARP);
        const Vector3 cameraBefore = spaceCamera->transform().position();
        const Vector3 rockBefore = rock.transform().position();
        Fly(Vector3(0, 2, 0), 1, dt);
        // The dust by the travel itself (2 units), the camera by its direction without dt.
        ExpectNear(field.WarpParticles(), Vector3(0, -2 * 20 * dt * 20000, 0), 0.05f);
        ExpectNear(spaceCamera->transform().position() - cameraBefore, Vector3(0, 0.2f, 0), 1e-4f);
        ExpectNear(rock.transform().position() - rockBefore, Vector3(0, -20 * dt * 20000, 0), 0.05f);

        // At rest no push: the dust keeps the last one, the strength drops to 0, the camera stays.
        const Vector3 cameraAtRest = spaceCamera->transform().position();
        Fly(Vector3(0, 0.1f, 0), 1, dt);
        EXPECT_FLOAT_EQ(Strength(), 0);
        ExpectNear(field.WarpParticles(), Vector3(0, -2 * 20 * dt * 20000, 0), 0.05f);
        ExpectNear(spaceCamera->transform().position(), cameraAtRest, 1e-5f);

        w.SetWarp(false);
        Fly(Vector3(0, 0, 2), static_cast<int>(2.2f / dt), dt);
        ASSERT_EQ(w.warpState, State::NONE);
        ExpectNear(field.WarpParticles(), Vector3(0, 0, 0), 0);
    }
}

TEST_F(TravelWarpTest, AtRestTheMultiplierRampsButNothingIsPushed) {
    TravelWarp& w = Craft();
    auto& sound = w.object().AddComponent<engine::AudioSource>();
    w.audioSourceWarp = sound;
    SceneObject& rock = Thing("Rock", Vector3(0, 0, 100));
    const Vector3 camera = spaceCamera->transform().position();
    Frame();
    w.SetWarp(true);
    RunFor(1.0f);
    EXPECT_NEAR(w.WarpSpeedMultiplier(), 10, 0.2f);
    EXPECT_NEAR(sound.volume(), w.WarpSpeedMultiplier() / 20, 1e-5f);
    EXPECT_NEAR(sound.pitch(), w.WarpSpeedMultiplier() / 20 + 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Strength(), 0);
    ExpectNear(rock.transform().position(), Vector3(0, 0, 100), 0);
    ExpectNear(spaceCamera->transform().position(), camera, 0);
}

TEST_F(TravelWarpTest, CollidersGetBackTheirEarlierState) {
    TravelWarp& w = Craft();
    auto& on = Thing("On", Vector3(0, 0, 50)).AddComponent<engine::BoxCollider>();
    auto& off = Thing("Off", Vector3(0, 0, 60)).AddComponent<engine::BoxCollider>();
    off.SetEnabled(false);
    Frame();
    w.SetWarp(true);
    Frame();
    EXPECT_FALSE(on.enabled());
    EXPECT_FALSE(off.enabled());
    RunFor(0.5f);
    w.SetWarp(false);
    RunFor(0.6f);
    ASSERT_EQ(w.warpState, State::NONE);
    EXPECT_TRUE(on.enabled());
    EXPECT_FALSE(off.enabled());
}

TEST_F(TravelWarpTest, FarObjectsHideInFullWarpAndShowAgainWhileSlowingDown) {
    TravelWarp& w = Craft();
    SceneObject& far = Thing("Far", Vector3(0, 0, 20000.5f));
    SceneObject& near = Thing("Near", Vector3(0, 0, 19999.5f));
    SceneObject& other = Thing("Other", Vector3(0, 0, 10));
    Frame();
    w.SetWarp(true);
    RunFor(1.0f);
    EXPECT_TRUE(far.activeSelf()) << "only full warp hides";
    RunFor(1.1f);
    ASSERT_EQ(w.warpState, State::WARP);
    EXPECT_FALSE(far.activeSelf());
    EXPECT_TRUE(near.activeSelf());
    other.SetActive(false);  // other code switches a recorded object off during the warp

    w.SetWarp(false);
    Frame();
    ASSERT_EQ(w.warpState, State::DECELERATE);
    EXPECT_TRUE(far.activeSelf());
    EXPECT_TRUE(other.activeSelf());
}

TEST_F(TravelWarpTest, UltraAddonRaisesTheCapAndDroppingItTrims) {
    TravelWarp& w = Craft();
    Frame();
    w.SetWarp(true);
    RunFor(2.2f);
    ASSERT_EQ(w.warpState, State::WARP);
    w.SetUltraSpeedAddon(5);
    Frame();
    EXPECT_EQ(w.warpState, State::ACCELERATE);
    RunFor(0.45f);
    EXPECT_EQ(w.warpState, State::ACCELERATE);
    RunFor(0.1f);
    EXPECT_EQ(w.warpState, State::WARP);
    EXPECT_GE(w.WarpSpeedMultiplier(), 25);
    Frame();
    EXPECT_FLOAT_EQ(w.WarpSpeedMultiplier(), 25);
    w.SetUltraSpeedAddon(0);
    Frame();
    EXPECT_FLOAT_EQ(w.WarpSpeedMultiplier(), 20);
    EXPECT_EQ(w.warpState, State::WARP);
}

TEST_F(TravelWarpTest, WarpRequestedWhileSlowingDownWaitsForTheEndThenRecordsAfresh) {
    TravelWarp& w = Craft();
    Frame();
    w.SetWarp(true);
    RunFor(0.5f);
    w.SetWarp(false);
    Frame();
    ASSERT_EQ(w.warpState, State::DECELERATE);
    const float w0 = w.WarpSpeedMultiplier();
    w.SetWarp(true);
    Frame();
    EXPECT_EQ(w.warpState, State::DECELERATE);
    EXPECT_LT(w.WarpSpeedMultiplier(), w0);
    Thing("Newcomer", Vector3(0, 0, 5));  // made during the warp: not in its set
    EXPECT_TRUE(Recorded().empty());      // both cameras are left out
    while (w.warpState == State::DECELERATE)
        Frame();
    // The pass that ended the run-down did not restart; the next one does, with a fresh set.
    EXPECT_EQ(w.warpState, State::NONE);
    Frame();
    EXPECT_EQ(w.warpState, State::ACCELERATE);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"Newcomer"}));
}

TEST_F(TravelWarpTest, StrengthThresholdBrightnessAndSpeed) {
    TravelWarp& w = Craft();
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{0.00005f, 0}, Case{0.0001f, 0}, Case{0.00011f, 0.00011f}, Case{0.7f, 0.7f}}) {
        w.SetStrength(c.in);
        EXPECT_FLOAT_EQ(Strength(), c.out) << c.in;
    }
    w.SetBrightness(3);
    w.SetSpeed(2);
    EXPECT_FLOAT_EQ(w.material()->GetFloat("_WarpBrightness"), 3);
    EXPECT_FLOAT_EQ(w.material()->GetFloat("_WarpSpeed"), 2);
}

TEST_F(TravelWarpTest, BendFollowsTheCraftsTurnInItsOwnAxesAndRadiusTheMainCameraDistance) {
    SceneObject& craft = Make("Craft");
    auto& body = craft.AddComponent<engine::RigidBody>();  // before the warp, which looks it up on creation
    body.useGravity = false;
    body.angularDrag = 0;
    craft.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // local z is world x
    warp = &craft.AddComponent<TravelWarp>();
    Frame();
    body.SetAngularVelocity(Vector3(2, 0, 0));
    warp->SetWarp(true);
    Frame(0.001f);
    const engine::Vector4 bend = warp->material()->GetVector("_WarpBend");
    EXPECT_NEAR(bend.x, 0, 0.01f);
    EXPECT_NEAR(bend.y, 0, 0.01f);
    EXPECT_NEAR(bend.z, 2, 0.01f);
    EXPECT_FLOAT_EQ(bend.w, 0);
    // The main camera stands 500 units behind the craft's start.
    const float distance = Vector3::Distance(Vector3(0, 0, -500), craft.transform().position());
    EXPECT_NEAR(warp->material()->GetFloat("_WarpRadiusMultiplier"), distance / 500 * 2.1f, 1e-4f);
}

TEST_F(TravelWarpTest, WithoutASpaceCameraItWaitsForOne) {
    spaceCamera->object().SetTag("Untagged");
    world->DestroyImmediate(&spaceCamera->object());
    TravelWarp& w = Craft();
    EXPECT_TRUE(
        LogHas(engine::LogLevel::Info,
               "There is no Space Camera with the tag 'SpaceScene_Camera' in the scene. Add it from the "
               "Prefabs/SpaceSceneElements folder."));
    w.SetWarp(true);
    Frames(5);
    EXPECT_EQ(w.warpState, State::NONE) << "no pass does anything while there is no space camera";
    EXPECT_FLOAT_EQ(w.WarpSpeedMultiplier(), 0);
    // Any SpaceSceneCamera will do, tagged or not; the pass that finds it does nothing else.
    Make("Backdrop").AddComponent<SpaceSceneCamera>();
    Frame();
    EXPECT_EQ(w.warpState, State::NONE);
    Frame();
    EXPECT_EQ(w.warpState, State::ACCELERATE);
}

TEST_F(TravelWarpTest, DestroyedRecordsAreSkipped) {
    TravelWarp& w = Craft();
    SceneObject& rock = Thing("Rock", Vector3(0, 0, 100));
    rock.AddComponent<engine::BoxCollider>();
    Frame();
    w.SetWarp(true);
    Fly(Vector3(0, 0, 1), 10);
    world->Destroy(rock);
    Fly(Vector3(0, 0, 1), 200);
    w.SetWarp(false);
    Fly(Vector3(0, 0, 1), 300);
    EXPECT_EQ(w.warpState, State::NONE);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
