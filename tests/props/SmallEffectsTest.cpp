// The small effects: staggered light delays, texture scrolling, turning and moving, particle
// attraction through the shared buffer, the two physics pushes and their time scales, the billboard,
// and the follow-and-look camera.
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "props/CameraLookObject.h"
#include "props/LedFlash.h"
#include "props/ObjectFacingCamera.h"
#include "props/ParticleAttraction.h"
#include "props/PhysicAddForce.h"
#include "props/PhysicAddTorqueAtStart.h"
#include "props/PropsTypes.h"
#include "props/ScrollTexture.h"
#include "props/Turn_Move.h"
#include "support/TestWorld.h"

using brightmoth::hullworks::LedFlash;
using brightmoth::hullworks::ScrollTexture;
using brightmoth::hullworks::Turn_Move;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Base fixture for the tests below. It registers the props types with the global registry before a
// test builds anything; ParticleAttractionTest derives from it and so gets the same registration
// and helpers.
class SmallEffectsTest : public kosmara::testing::TestWorld {
protected:
    SmallEffectsTest() { RegisterPropsTypes(engine::TypeRegistry::Global()); }

    // Compares by the length of the difference, so one tolerance bounds the whole distance instead
    // of each axis by itself. A failure prints only the actual vector a, after the optional label.
    static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what = "") {
        EXPECT_NEAR((a - b).Magnitude(), 0.0f, tolerance) << what << ": " << a.x << " " << a.y << " " << a.z;
    }
    // With gravity and angular drag off, a velocity or spin seen in a test comes from the
    // component under test. The mass of 4 tells acceleration from force: a push of 5 for 0.02 s
    // gives 0.1 as an acceleration, but 0.025 as a force.
    engine::RigidBody& Body(SceneObject& o) {
        o.AddComponent<engine::SphereCollider>().radius = 0.5f;
        engine::RigidBody& rb = o.AddComponent<engine::RigidBody>();
        rb.useGravity = false;
        rb.angularDrag = 0;
        rb.mass = 4;
        return rb;
    }
};

TEST_F(SmallEffectsTest, LedFlashStaggersTheStartDelaysByRepeatedAddition) {
    LedFlash& flash = MakeWith<LedFlash>("Leds");
    std::vector<engine::ParticleSystem*> systems;
    for (int i = 0; i < 5; ++i) {
        systems.push_back(&MakeWith<engine::ParticleSystem>("Led" + std::to_string(i)));
        // A start value far from the expected 0 to 0.4, so a system that was never written shows
        // up, the first one included.
        systems.back()->startDelay = 9;
        flash.Flash.push_back(&systems.back()->object());
    }
    Frame();
    float expected = 0;
    for (engine::ParticleSystem* s : systems) {
        // Exact equality holds because expected is summed in the same way as the delays, 0.1f at a
        // time. Computing i * 0.1f here could round differently in the last bit.
        EXPECT_EQ(s->startDelay, expected) << s->object().name();
        expected += 0.1f;
    }
    EXPECT_NEAR(systems[4]->startDelay, 0.4f, 1e-6f);
}

// The list is worked through in order, so the bare object in the middle splits it: the entry
// before it is handled and the one after it is never reached.
TEST_F(SmallEffectsTest, LedFlashStopsAtAnEntryWithoutAParticleSystem) {
    LedFlash& flash = MakeWith<LedFlash>("Leds");
    engine::ParticleSystem& first = MakeWith<engine::ParticleSystem>("Led0");
    SceneObject& bare = Make("Bare");
    engine::ParticleSystem& last = MakeWith<engine::ParticleSystem>("Led2");
    // The 7 differs from any delay the stagger could give a third entry, so finding it afterwards
    // shows that the loop ended at the bare object instead of skipping it.
    last.startDelay = 7;
    flash.Flash = {&first.object(), &bare, &last.object()};
    Frame();
    EXPECT_EQ(first.startDelay, 0.0f);
    EXPECT_EQ(last.startDelay, 7.0f) << "keeps its authored delay";
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "LedFlash")) << LogText();
}

TEST_F(SmallEffectsTest, ScrollTextureOffsetGrowsWithoutWrappingOnTheRenderersOwnMaterial) {
    SceneObject& o = Make("Belt");
    // The shared asset is kept at hand so the test can show that scrolling leaves it alone; other
    // renderers using the same asset would otherwise scroll too.
    engine::Material& shared = world->CreateAsset<engine::Material>();
    engine::MeshRenderer& renderer = o.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(shared);
    ScrollTexture& scroll = o.AddComponent<ScrollTexture>();
    RunFor(10.0f);
    const Vector2 offset = renderer.material()->GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
    // Compared with the world's clock rather than with a fixed -5, so the check does not depend on
    // the frames adding up to exactly 10 s.
    EXPECT_NEAR(offset.y, -0.5f * world->time().now(), 1e-4f);
    // An offset wrapped into one texture repeat would stay between -1 and 0, while ten seconds at
    // -0.5 per second reach about -5.
    EXPECT_LT(offset.y, -4.9f) << "never wrapped back";
    EXPECT_EQ(shared.GetTextureOffset("_MainTex"), Vector2(0, 0));
    // The test never assigns rend; the component has found the renderer on its own object.
    EXPECT_EQ(scroll.rend.get(), &renderer);
}

TEST_F(SmallEffectsTest, TurnMoveTurnsThenMovesInWorldOrOwnAxes) {
    struct Case {
        bool worldAxes;
        Vector3 position;  // after one second from a start turned 90 degrees about y
    };
    // Own axes: the start yaw and the turn send the move along the turned x axis; world axes: along x.
    for (const Case& c : {Case{true, Vector3(2, 0, 0)}, Case{false, Vector3(0, 0, -2)}}) {
        ResetWorld();
        SceneObject& o = Make("Spinner");
        // A yaw of 90 degrees carries the object's own x axis to world -z. MoveX = 2 for one
        // second therefore ends at (2, 0, 0) in world axes and at (0, 0, -2) in own axes.
        o.transform().SetRotation(Quaternion::Euler(0, 90, 0));
        Turn_Move& t = o.AddComponent<Turn_Move>();
        t.MoveX = 2;
        t.World = c.worldAxes;
        Frames(60);
        ExpectNear(o.transform().position(), c.position, 1e-3f, c.worldAxes ? "world" : "own");
    }
    // The second part checks the order within a frame. Turning first and then moving 1/3 along the
    // nose gives about (0.167, 0, 0.289); moving first would give (0, 0, 0.333).
    ResetWorld();
    SceneObject& o = Make("Spinner");
    Turn_Move& t = o.AddComponent<Turn_Move>();
    t.TurnY = 90;
    t.MoveZ = 1;
    Frame(0.5f);  // capped at 1/3 s: 30 degrees, then 1/3 along the turned nose
    EXPECT_TRUE(o.transform().rotation().ApproxEqual(Quaternion::Euler(0, 30, 0), 1e-3f));
    ExpectNear(o.transform().position(), Quaternion::Euler(0, 30, 0) * Vector3(0, 0, 1.0f / 3.0f), 1e-5f);
}

class ParticleAttractionTest : public SmallEffectsTest {
protected:
    // A world-space system with `count` particles spread along x at z = 10, that live long and stay put.
    engine::ParticleSystem& System(int count) {
        SceneObject& o = Make("Sparks");
        engine::ParticleSystem& ps = o.AddComponent<engine::ParticleSystem>();
        ps.playOnAwake = false;
        // With emission off and playOnAwake off, the system holds just the particles written
        // below, so their indices and count are known to the tests.
        ps.emission.enabled = false;
        ps.maxParticles = count;
        ps.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        std::vector<engine::Particle> parts(count);
        for (int i = 0; i < count; ++i) {
            // x repeats from 0 to 49, while z is 10 for every particle, so a test can tell from z
            // alone whether a particle was moved, whatever its index.
            parts[i].position = Vector3(static_cast<float>(i % 50), 0, 10);
            parts[i].remainingLifetime = 1000;
            parts[i].startLifetime = 1000;
        }
        ps.SetParticles(parts);
        ParticleAttraction& pa = o.AddComponent<ParticleAttraction>();
        // The new target is left at the origin, so moving a share s of the way simply scales a
        // particle's position by 1 - s.
        pa.Target = &Make("Target").transform();
        return ps;
    }
};

TEST_F(ParticleAttractionTest, EachFrameCoversHalfTheFrameTimeOfTheRemainingDistance) {
    engine::ParticleSystem& ps = System(3);
    Frame(0.1f);
    std::vector<engine::Particle> now;
    ps.GetParticles(now);
    // From (0, 0, 10): 5% of the way to the origin.
    ExpectNear(now[0].position, Vector3(0, 0, 9.5f), 1e-4f);
    // All axes shrink by the same factor: 0.1 s x 0.5 = 0.05 of the way takes (2, 0, 10) to (1.9,
    // 0, 9.5).
    ExpectNear(now[2].position, Vector3(2, 0, 10) * 0.95f, 1e-4f);
    // Within 0.01 a particle is left where it is.
    engine::Particle close = now[1];
    close.position = Vector3(0.005f, 0, 0);
    // This leaves a single particle, which is why it is read back at index 0 although it was
    // copied from index 1. A 5% step would move it by 0.00025, well above the 1e-7 tolerance used
    // below.
    ps.SetParticles(&close, 1);
    Frame(0.1f);
    ps.GetParticles(now);
    ExpectNear(now[0].position, Vector3(0.005f, 0, 0), 1e-7f);
}

TEST_F(ParticleAttractionTest, OnlyTheFirstThousandParticlesAreMovedAndTheCountIsKept) {
    engine::ParticleSystem& ps = System(1200);
    Frame(0.1f);
    // Writing back only the thousand buffered particles as the full set would drop the other 200,
    // so the count is checked as well as the positions.
    EXPECT_EQ(ps.particleCount(), 1200);
    std::vector<engine::Particle> now;
    ps.GetParticles(now);
    // Index 999 is the last one the buffer covers and 1000 the first one outside it, so the two
    // checks pin the limit exactly.
    EXPECT_NEAR(now[999].position.z, 9.5f, 1e-4f);
    EXPECT_NEAR(now[1000].position.z, 10.0f, 1e-6f) << "beyond the shared buffer";
    EXPECT_NEAR(now[1199].position.z, 10.0f, 1e-6f);
}

TEST_F(ParticleAttractionTest, AMissingTargetIsAnErrorOnlyOnceThereAreParticlesToMove) {
    engine::ParticleSystem& ps = System(2);
    // Cleared before the first frame, so the component meets two live particles and no target the
    // first time it runs.
    ps.object().GetComponent<ParticleAttraction>()->Target = nullptr;
    Frame();
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "ParticleAttraction")) << LogText();
}

TEST_F(SmallEffectsTest, PhysicAddForceWithNoneAcceleratesBackwardEveryStepAndDoublesTheTimeScale) {
    SceneObject& o = Make("Hover");
    o.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // nose along +x
    engine::RigidBody& rb = Body(o);
    PhysicAddForce& push = o.AddComponent<PhysicAddForce>();
    push.theButton = PhysicAddForce::WhatButton::None;
    push.hoverForce = 5;
    Frame(0.02f);  // starts (setting the time scale for the frames after this one); one step
    EXPECT_EQ(world->time().timeScale, 2.0f);
    // Acceleration mode: 5 units/s^2 whatever the mass, for one 0.02 s step, along -x.
    ExpectNear(rb.velocity(), Vector3(-0.1f, 0, 0), 1e-4f, "one step");
    // At normal speed 0.01 s would be only half a physics step. The second push therefore also
    // shows that the doubled time scale is in effect.
    Frame(0.01f);  // at double speed: 0.02 s of game time, one more step
    ExpectNear(rb.velocity(), Vector3(-0.2f, 0, 0), 1e-4f, "two steps");
}

TEST_F(SmallEffectsTest, PhysicAddForcePushesOnlyWhileItsButtonIsHeld) {
    struct Case {
        PhysicAddForce::WhatButton button;
        int held;  // pointer button held, -1 none
        bool pushed;
    };
    const Case cases[] = {
        {PhysicAddForce::WhatButton::Left, -1, false}, {PhysicAddForce::WhatButton::Left, 0, true},
        {PhysicAddForce::WhatButton::Left, 1, false},  {PhysicAddForce::WhatButton::Right, 1, true},
        {PhysicAddForce::WhatButton::Right, 0, false},
    };
    for (const Case& c : cases) {
        // Each case builds a new body in a reset world, so the velocity from a pushed case cannot
        // carry over into the next one.
        ResetWorld();
        SceneObject& o = Make("Hover");
        engine::RigidBody& rb = Body(o);
        PhysicAddForce& push = o.AddComponent<PhysicAddForce>();
        push.theButton = c.button;
        push.hoverForce = 5;
        push.torque = 8;
        // Pressed before the only frame, so the button is already held when the physics step of
        // that frame runs.
        if (c.held >= 0) world->input().PressMouseButton(c.held);
        Frame(0.02f);
        // The object is not rotated here, so backward is -z. Comparing the test result with
        // c.pushed covers both outcomes in one line.
        EXPECT_EQ(rb.velocity().z < -1e-4f, c.pushed) << static_cast<int>(c.button) << " " << c.held;
        if (c.pushed) {
            // Plain force mode for the torque: about -z, scaled by the inertia.
            EXPECT_LT(rb.angularVelocity().z, -1e-4f);
            EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-5f);
        }
    }
}

TEST_F(SmallEffectsTest, PhysicAddTorqueAtStartSpinsOnceAndSetsTheTimeScale) {
    SceneObject& o = Make("Top");
    engine::RigidBody& rb = Body(o);
    o.AddComponent<PhysicAddTorqueAtStart>().torque = 3;
    Frame(0.02f);  // starts, adding the torques before this frame's step
    EXPECT_EQ(world->time().timeScale, 1.5f);
    const Vector3 spin = rb.angularVelocity();
    EXPECT_LT(spin.x, 0.0f);
    EXPECT_LT(spin.y, 0.0f);
    EXPECT_LT(spin.z, 0.0f);
    EXPECT_NEAR(spin.x, spin.y, 1e-5f) << "the same torque about each axis of a sphere";
    // At 1.5 times speed each of these frames is 0.02 s of game time, one physics step. A torque
    // added on every step would keep raising the spin; the equality also relies on Body() turning
    // angular drag off.
    Frames(5, 0.02f / 1.5f);
    ExpectNear(rb.angularVelocity(), spin, 1e-4f, "added once");
}

TEST_F(SmallEffectsTest, ObjectFacingCameraTakesTheCamerasForwardAndUpAfterTheUpdates) {
    SceneObject& cam = Make("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    cam.transform().SetRotation(Quaternion::Euler(20, 40, 10));
    SceneObject& sign = Make("Sign");
    // Placed off the camera's axis, so a sign that turned towards the camera's position would end
    // up with a different rotation from one that copies its orientation. The camera's 10 degree
    // roll shows that up is taken over too.
    sign.transform().SetPosition(Vector3(3, 1, 8));
    sign.AddComponent<ObjectFacingCamera>();
    Frame();
    EXPECT_TRUE(sign.transform().rotation().ApproxEqual(cam.transform().rotation(), 1e-2f));
    ExpectNear(sign.transform().position(), Vector3(3, 1, 8), 1e-6f, "it only turns");
}

TEST_F(SmallEffectsTest, CameraLookObjectWithoutSmoothingLooksStraightAtTheTargetWhileItsPositionLags) {
    SceneObject& target = Make("Target");
    target.transform().SetPosition(Vector3(10, 0, 0));
    target.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    target.transform().SetLocalScale(Vector3(2, 2, 2));
    SceneObject& cam = Make("Chaser");
    CameraLookObject& look = cam.AddComponent<CameraLookObject>();
    look.target = &target.transform();
    look.smoothRotation = false;
    Frame(0.1f);
    // The wanted point includes the target's scale: (0, 3, -3) local is (-6, 6, 0) away in world.
    const Vector3 wanted = Vector3(4, 6, 0);
    ExpectNear(cam.transform().position(), Vector3::Lerp(Vector3::zero(), wanted, 0.5f), 1e-4f, "half way");
    // Measured from the camera's new position, (2, 3, 0), so the look has to be computed after the
    // move. Looking first, from the origin, would leave the camera facing along +x.
    const Vector3 toTarget = (target.transform().position() - cam.transform().position()).Normalized();
    ExpectNear(cam.transform().forward(), toTarget, 1e-4f, "straight at the target");
    Frame(0.1f);
    // The remaining distance is halved again, from (2, 3, 0) to (3, 4.5, 0), so the camera closes
    // in without arriving.
    ExpectNear(cam.transform().position(), Vector3::Lerp(Vector3(2, 3, 0), wanted, 0.5f), 1e-4f,
               "still lagging");
}

TEST_F(SmallEffectsTest, CameraLookObjectSmoothRotationTurnsPartOfTheWay) {
    SceneObject& target = Make("Target");
    target.transform().SetPosition(Vector3(0, 0, 10));
    SceneObject& cam = Make("Chaser");
    // The target is unrotated and unscaled, so its wanted point is (0, 3, -3) away from it, which
    // is here. The camera does not move, and the goal rotation stays fixed while only the turn is
    // measured.
    cam.transform().SetPosition(Vector3(0, 3, 7));
    cam.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    CameraLookObject& look = cam.AddComponent<CameraLookObject>();
    look.target = &target.transform();
    Frame(0.05f);  // rotation share 0.5, position share 0.25 (already at the wanted point)
    const Quaternion goal = Quaternion::LookRotation(Vector3(0, -3, 3), Vector3::up());
    EXPECT_TRUE(cam.transform().rotation().ApproxEqual(
        Quaternion::Slerp(Quaternion::Euler(0, 90, 0), goal, 0.5f), 1e-2f));
}

// The view keeps the target's own up: behind a rolled target the camera rolls with it, with or without
// the smoothed turn (a long frame takes the whole way).
TEST_F(SmallEffectsTest, CameraLookObjectRollsWithARolledTarget) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smoothed" : "straight");
        ResetWorld();
        SceneObject& target = Make("Target");
        target.transform().SetPosition(Vector3(2, 1, 10));
        target.transform().SetRotation(Quaternion::Euler(0, 20, 40));
        SceneObject& cam = Make("Chaser");
        CameraLookObject& look = cam.AddComponent<CameraLookObject>();
        look.target = &target.transform();
        look.smoothRotation = smooth;
        // 10 x 0.5 s gives a share of 5, which is cut to 1. The position then arrives in one
        // frame, and so does the smoothed turn, so both variants can be held to the same expected
        // rotation.
        look.damping = look.rotationDamping = 10;
        Frame(0.5f);  // both shares clamp to 1
        const engine::Transform& t = cam.transform();
        const Vector3 toTarget = target.transform().position() - t.position();
        const Quaternion expected = Quaternion::LookRotation(toTarget, target.transform().up());
        EXPECT_TRUE(t.rotation().ApproxEqual(expected, 1e-3f));
        // LookRotation makes the right axis perpendicular to the up it is given, so a zero dot
        // product with the target's up shows which up vector was used.
        EXPECT_NEAR(Vector3::Dot(t.right(), target.transform().up()), 0.0f, 1e-3f) << "no roll against it";
        EXPECT_GT(Vector3::Angle(t.up(), Vector3::up()), 30.0f) << "rolled, not level with the world";
    }
}

}  // namespace
