// Hover flight: the stick's steps per frame, the lift value, lift against height, the forward-stick
// turn halving, the Q/D torque once per frame, the tilt, ground contact and a missing rigid body.
#include "craft/Halvern_Joystick_01.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CraftWorld.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace kosmara::testing {
namespace {

using engine::Key;
using engine::Vector3;

constexpr float kStep = 0.02f;  // the default fixed step

class HalvernJoystickTest : public CraftWorld {
protected:
    // A round ship (equal inertia about every axis) floating without gravity unless `gravity`.
    Halvern_Joystick_01& Ship(Vector3 at = {0, 0, 0}, bool gravity = false) {
        engine::SceneObject& o = Make("Halvern");
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>().radius = 2;
        body = &o.AddComponent<engine::RigidBody>();
        body->mass = 50;
        body->useGravity = gravity;
        body->angularDrag = 0;
        auto& hover = o.AddComponent<Halvern_Joystick_01>();
        hover.HalvernModel = *body;
        return hover;
    }
    void Hold(Key k) { world->input().PressKey(k); }
    void Let(Key k) { world->input().ReleaseKey(k); }

    engine::RigidBody* body = nullptr;
};

TEST_F(HalvernJoystickTest, WithoutInputTheStickCentresToWithinOneStep) {
    // Z and Q only: S and D also drive the "Vertical" and "Horizontal" axes of the input settings.
    Halvern_Joystick_01& h = Ship();
    Hold(Key::Z);
    Hold(Key::Q);
    Frames(7);
    EXPECT_NEAR(h.move().y, 7 * kStep, 1e-5f);
    EXPECT_NEAR(h.move().x, -7 * kStep, 1e-5f);
    Let(Key::Z);
    Let(Key::Q);
    Frames(3);
    EXPECT_NEAR(h.move().y, 4 * kStep, 1e-5f);  // back by one step per frame
    EXPECT_NEAR(h.move().x, -4 * kStep, 1e-5f);
    Frames(4);
    for (int i = 0; i < 30; ++i) {
        Frame();
        EXPECT_LE(std::abs(h.move().y), kStep + 1e-6f);
        EXPECT_LE(std::abs(h.move().x), kStep + 1e-6f);
    }
}

TEST_F(HalvernJoystickTest, FullAxisReachesFullForwardInTenFramesWhateverTheFrameTime) {
    for (float dt : {1.0f / 60, 0.05f}) {
        SCOPED_TRACE(dt);
        ResetWorld();
        Halvern_Joystick_01& h = Ship();
        world->input().SetAxis("Vertical", 1);
        world->input().SetAxis("Horizontal", -1);
        Frames(9, dt);
        EXPECT_NEAR(h.move().y, 0.9f, 1e-5f);
        EXPECT_NEAR(h.move().x, -0.9f, 1e-5f);
        Frame(dt);
        EXPECT_NEAR(h.move().y, 1, 1e-5f);
        Frames(5, dt);
        EXPECT_EQ(h.move().y, 1);  // clamped
        EXPECT_EQ(h.move().x, -1);
    }
}

TEST_F(HalvernJoystickTest, KeysOverrideTheAxesAndSAndDWin) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        float vertical, horizontal;  // axis values, 0 for none
        Vector3 perFrame;            // x and y change per frame, in fixed steps
    };
    const Case cases[] = {
        {"Z", {Key::Z}, 0, 0, {0, 1, 0}},
        {"S", {Key::S}, 0, 0, {0, -1, 0}},
        {"Z and S", {Key::Z, Key::S}, 0, 0, {0, -1, 0}},
        {"Q and D", {Key::Q, Key::D}, 0, 0, {1, 0, 0}},
        {"Z over a full back axis", {Key::Z}, -1, 0, {0, 1, 0}},
        {"Q over a full right axis", {Key::Q}, 0, 1, {-1, 0, 0}},
        {"half axes", {}, 0.5f, -0.5f, {-2.5f, 2.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        Halvern_Joystick_01& h = Ship();
        for (Key k : c.keys)
            Hold(k);
        if (c.vertical != 0) world->input().SetAxis("Vertical", c.vertical);
        if (c.horizontal != 0) world->input().SetAxis("Horizontal", c.horizontal);
        Frames(3);
        EXPECT_NEAR(h.move().x, 3 * c.perFrame.x * kStep, 1e-5f);
        EXPECT_NEAR(h.move().y, 3 * c.perFrame.y * kStep, 1e-5f);
    }
}

TEST_F(HalvernJoystickTest, EngineForceRisesWithShiftAndTheWheelAndNeverGoesBelowZero) {
    Halvern_Joystick_01& h = Ship();
    Hold(Key::LeftShift);
    Frames(4);
    EXPECT_NEAR(h.EngineForce, 4 * 2.5f, 1e-5f);  // no ceiling
    Let(Key::LeftShift);
    Hold(Key::LeftControl);
    Frames(2);
    EXPECT_NEAR(h.EngineForce, 10 - 2 * 2.8f, 1e-5f);
    Frames(3);
    EXPECT_EQ(h.EngineForce, 0);
    Let(Key::LeftControl);
    world->input().AddScroll(-3);  // the wheel turned down at 0
    Frame();
    EXPECT_EQ(h.EngineForce, 0);
    world->input().SetAxis("Mouse ScrollWheel", 1.5f);
    Frame();
    EXPECT_NEAR(h.EngineForce, 3, 1e-5f);
}

TEST_F(HalvernJoystickTest, LiftFadesWithHeightAndIsZeroFromEffectiveHeightUp) {
    struct Case {
        float height;
        float share;  // of EngineForce
    };
    for (const Case& c :
         {Case{-10, 1}, Case{0, 1}, Case{25, 0.75f}, Case{50, 0.5f}, Case{100, 0}, Case{150, 0}}) {
        SCOPED_TRACE(c.height);
        ResetWorld();
        Halvern_Joystick_01& h = Ship({0, c.height, 0});
        h.EngineForce = 12;
        Frame(kStep);  // exactly one physics step
        EXPECT_NEAR(body->velocity().y, 12 * c.share * kStep, 1e-4f);
        EXPECT_NEAR(body->velocity().x, 0, 1e-6f);
        EXPECT_NEAR(body->velocity().z, 0, 1e-6f);
    }
}

TEST_F(HalvernJoystickTest, ForwardStickWeakensTheTurn) {
    struct Case {
        const char* name;
        float vertical;
        float turnTarget;  // TurnForce * turn
    };
    for (const Case& c :
         {Case{"standing", 0, 6}, Case{"full forward", 1, 6 * 0.5f}, Case{"backing", -1, 6}}) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        Halvern_Joystick_01& h = Ship();
        world->input().SetAxis("Horizontal", 1);
        if (c.vertical != 0) world->input().SetAxis("Vertical", c.vertical);
        RunFor(3, kStep);
        ASSERT_EQ(h.move().x, 1);
        EXPECT_NEAR(h.turn(), c.turnTarget, 1e-3f);
    }
}

TEST_F(HalvernJoystickTest, QAndDTorqueIsAddedOncePerFrameAndWeakensAtFullForward) {
    // TurnForce 0 keeps the stick's own yaw torque out, so only the keys turn the ship.
    float expected = 0;  // the spin of one frame's torque, (percent x mass) over the inertia, for one step
    auto spinAfterOneQ = [&](float vertical, float nextFrame, float mass = 50) {
        ResetWorld();
        Halvern_Joystick_01& h = Ship();
        h.TurnForce = 0;
        body->mass = mass;
        if (vertical != 0) {
            world->input().SetAxis("Vertical", vertical);
            Frames(12, kStep);
        }
        EXPECT_NEAR(body->angularVelocity().Magnitude(), 0, 1e-6f);
        Hold(Key::Q);
        Frame(kStep);  // the torque is added in this frame's update
        Let(Key::Q);
        Frame(nextFrame);  // and acts in the next physics step only
        expected = h.turnForcePercent * mass * kStep / body->inertiaTensor().y;
        return body->angularVelocity().Magnitude();
    };
    const float standing = spinAfterOneQ(0, kStep);
    EXPECT_GT(standing, 0);
    EXPECT_NEAR(standing, expected, expected * 1e-3f);
    // The torque is scaled by the mass: a ship four times as heavy (and as hard to turn) spins as fast.
    EXPECT_NEAR(spinAfterOneQ(0, kStep, 200), standing, standing * 1e-3f);
    EXPECT_NEAR(spinAfterOneQ(0, kStep, 200), expected, expected * 1e-3f);
    EXPECT_NEAR(spinAfterOneQ(0, 5 * kStep), standing, standing * 1e-3f);  // five steps, one torque
    EXPECT_NEAR(spinAfterOneQ(1, kStep) / standing, 0.3f / 1.3f, 1e-3f);
}

TEST_F(HalvernJoystickTest, TiltSetsPitchAndRollAndRelaxesWhenTheStickIsCentred) {
    Halvern_Joystick_01& h = Ship();
    h.TurnForce = 0;  // keep the yaw still, to read pitch and roll plainly
    h.object().transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    world->input().SetAxis("Vertical", 1);
    world->input().SetAxis("Horizontal", 1);
    RunFor(1, kStep);
    const engine::Vector2 tilt = h.tilt();
    EXPECT_GT(tilt.x, 3);  // toward 30 of roll at a factor of one step per step
    EXPECT_GT(tilt.y, 2);  // toward 20 of pitch
    EXPECT_TRUE(TurnedAbout(h.object(), {tilt.y, 30, -tilt.x}));
    world->input().ClearAxis("Vertical");
    world->input().ClearAxis("Horizontal");
    RunFor(60, kStep);
    // The stick stays within a step of the centre, so the tilt within that step's share.
    EXPECT_LE(std::abs(h.tilt().x), 30 * kStep);
    EXPECT_LE(std::abs(h.tilt().y), 20 * kStep);
    EXPECT_GT(Vector3::Dot(h.object().transform().up(), Vector3::up()), std::cos(1.0f * 3.14159265f / 180));
    EXPECT_NEAR(h.object().transform().localEulerAngles().y, 30, 1e-2f);
}

TEST_F(HalvernJoystickTest, GroundContactSetsIsOnGround) {
    engine::SceneObject& floor = Make("Floor");
    floor.transform().SetPosition({0, -1, 0});
    floor.AddComponent<engine::BoxCollider>().size = {100, 2, 100};
    Halvern_Joystick_01& h = Ship({0, 2.5f, 0}, true);
    h.IsOnGround = false;
    RunFor(2, kStep);
    EXPECT_TRUE(h.IsOnGround);
    h.EngineForce = 30;  // lifts off: 30 against 9.81
    RunFor(2, kStep);
    EXPECT_GT(h.object().transform().position().y, 4);
    EXPECT_FALSE(h.IsOnGround);
}

TEST_F(HalvernJoystickTest, WithoutARigidBodyEveryStepIsAnErrorAndTheGameGoesOn) {
    auto& h = MakeWith<Halvern_Joystick_01>("Bare");
    Frames(3, kStep);
    EXPECT_EQ(Errors(), 3) << LogText();
    Hold(Key::Z);
    Frame(kStep);  // the input step needs the body only for Q and D
    EXPECT_NEAR(h.move().y, kStep, 1e-6f);
    EXPECT_EQ(Errors(), 4);
}

}  // namespace
}  // namespace kosmara::testing
