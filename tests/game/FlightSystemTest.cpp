// FlightSystem: manual torques from the joystick and the stored settings, levelling, the autopilot,
// the velocity modes, the speed rules and the recorded demands.
#include "game/FlightSystem.h"

#include <cmath>

#include "CombatWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"
#include "kit/DamageManager.h"
#include "kit/WeaponController.h"
#include "packages/joystick/VirtualAxes.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

class FlightSystemTest : public kosmara::testing::CombatWorld {
protected:
    FlightSystem& Craft(const Vector3& at = {}, const Quaternion& rotation = Quaternion::identity()) {
        return *MakeCraft<FlightSystem>("Craft", at, rotation).GetComponent<FlightSystem>();
    }
    joystick::VirtualAxes& Axes() { return joystick::VirtualAxes::Of(*world); }
    // The body's angular velocity about the craft's own axes.
    static Vector3 LocalSpin(FlightSystem& f) {
        return f.transform().InverseTransformDirection(f.GetComponent<RigidBody>()->angularVelocity());
    }
};

TEST_F(FlightSystemTest, AddingItAssemblesBodyColliderDamageAndWeapons) {
    FlightSystem& f = Craft();
    engine::SceneObject& o = f.object();
    EXPECT_NE(o.GetComponent<RigidBody>(), nullptr);
    EXPECT_NE(o.GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(o.GetComponent<DamageManager>(), nullptr);
    EXPECT_NE(o.GetComponent<WeaponController>(), nullptr);
}

TEST_F(FlightSystemTest, StartTakesSiblingsMassHeadingAndReverseSetting) {
    world->settings().SetInt("JoystickReverse", 3);
    FlightSystem& f = Craft({}, Quaternion::Euler(0, 30, 0));
    f.Mess = 45;
    Frame(kStep);
    EXPECT_EQ(f.DamageManage.get(), f.GetComponent<DamageManager>());
    EXPECT_EQ(f.WeaponControl.get(), f.GetComponent<WeaponController>());
    EXPECT_FLOAT_EQ(f.GetComponent<RigidBody>()->mass, 45.0f);
    EXPECT_EQ(f.joystickReverse(), 3);
}

TEST_F(FlightSystemTest, DefaultsAreTheDocumentedOnes) {
    FlightSystem& f = Craft();
    EXPECT_EQ(f.Speed, 50);
    EXPECT_EQ(f.SpeedMax, 60);
    EXPECT_EQ(f.RotationSpeed, 50);
    EXPECT_EQ(f.SpeedPitch, 1);
    EXPECT_EQ(f.SpeedRoll, 2);
    EXPECT_EQ(f.SpeedYaw, 1);
    EXPECT_EQ(f.DampingTarget, 10);
    EXPECT_FALSE(f.AutoPilot);
    EXPECT_EQ(f.moveSpeed(), 10);
    EXPECT_EQ(f.LimitAxisControl, engine::Vector2(10, 80));
    EXPECT_EQ(f.Mess, 30);
    EXPECT_TRUE(f.DirectVelocity);
    EXPECT_EQ(f.DampingVelocity, 5);
}

// One physics step from rest: the angular velocity about each local axis is torque / inertia * step.
struct TorqueCase {
    const char* name;
    bool storeH, storeV;  // whether the sensitivity keys are stored at all
    float hs, vs;
    int reverse;  // -1: key absent
    float manevra, horizontal, vertical;
    Vector3 torque;  // expected, in the craft's axes
    friend void PrintTo(const TorqueCase& c, std::ostream* os) { *os << c.name; }
};

class FlightTorqueTest : public FlightSystemTest, public ::testing::WithParamInterface<TorqueCase> {};

TEST_P(FlightTorqueTest, TorqueFollowsAxesSensitivitiesAndReverse) {
    const TorqueCase& c = GetParam();
    engine::Settings& s = world->settings();
    if (c.storeH) s.SetFloat("HorizontalSensivity", c.hs);
    if (c.storeV) s.SetFloat("VerticalSensivity", c.vs);
    if (c.reverse >= 0) s.SetInt("JoystickReverse", c.reverse);
    FlightSystem& f = Craft();
    Axes().Set("Manevra", c.manevra);
    Axes().Set("Horizontal", c.horizontal);
    Axes().Set("Vertical", c.vertical);
    Frame(kStep);
    const Vector3 inertia = f.GetComponent<RigidBody>()->inertiaTensor();
    const Vector3 spin = LocalSpin(f);
    const Vector3 expected(c.torque.x / inertia.x * kStep, c.torque.y / inertia.y * kStep,
                           c.torque.z / inertia.z * kStep);
    // 1% of the largest component: a spin about two axes at once couples a little into the third.
    const float tolerance =
        std::fmax(std::fabs(expected.x), std::fmax(std::fabs(expected.y), std::fabs(expected.z))) * 0.01f +
        1e-5f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(spin[i], expected[i], tolerance) << c.name << " axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, FlightTorqueTest,
    ::testing::Values(
        // Never configured: no torque whatever the stick does.
        TorqueCase{"unset", false, false, 0, 0, -1, 1, 1, 1, {0, 0, 0}},
        TorqueCase{"roll", true, true, 1, 1, -1, 1, 0, 0, {0, 0, -800}},
        TorqueCase{"roll half", true, true, 0.5f, 1, -1, 1, 0, 0, {0, 0, -400}},
        TorqueCase{"yaw", true, true, 1, 1, -1, 0, 1, 0, {0, 800, 0}},
        TorqueCase{"yaw left", true, true, 1, 1, -1, 0, -0.5f, 0, {0, -400, 0}},
        // Stick up with reverse 0: positive torque about x, which pitches the nose down.
        TorqueCase{"pitch", true, true, 1, 1, 0, 0, 0, 1, {800, 0, 0}},
        TorqueCase{"pitch no reverse key", true, true, 1, 1, -1, 0, 0, 1, {800, 0, 0}},
        TorqueCase{"pitch reversed", true, true, 1, 1, 1, 0, 0, 1, {-800, 0, 0}},
        TorqueCase{"pitch reversed by any value", true, true, 1, 1, 7, 0, 0, 1, {-800, 0, 0}},
        // Reversal touches pitch only; the horizontal sensitivity drives both roll and yaw.
        TorqueCase{"reverse keeps roll and yaw", true, true, 1, 1, 1, 1, 1, 0, {0, 800, -800}},
        TorqueCase{"independent sensitivities", true, true, 2, 0.5f, -1, -1, 0, 1, {400, 0, 1600}},
        TorqueCase{"vertical unset", true, false, 1, 0, -1, 0, 0, 1, {0, 0, 0}},
        // A stored NaN or infinity reads as unset instead of spinning the craft into NaN.
        TorqueCase{"NaN horizontal is unset", true, true, NAN, 1, -1, 1, 1, 1, {800, 0, 0}},
        TorqueCase{"infinite vertical is unset", true, true, 1, -INFINITY, -1, 0, 0, 1, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<TorqueCase>& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(FlightSystemTest, SensitivityChangesApplyOnTheNextStepWhileReverseIsReadOnce) {
    world->settings().SetFloat("VerticalSensivity", 1);
    FlightSystem& f = Craft();
    Axes().Set("Vertical", 1);
    Frame(kStep);
    const float first = LocalSpin(f).x;
    ASSERT_GT(first, 0);
    // Reverse stored after start: ignored. Sensitivity doubled: applies on the next step.
    world->settings().SetInt("JoystickReverse", 1);
    world->settings().SetFloat("VerticalSensivity", 2);
    f.GetComponent<RigidBody>()->SetAngularVelocity(Vector3::zero());
    f.transform().SetRotation(Quaternion::identity());
    Frame(kStep);
    EXPECT_NEAR(LocalSpin(f).x, 2 * first, std::fabs(first) * 0.02f);
}

TEST_F(FlightSystemTest, BankedCraftLevelsAtUpTo100DegreesPerSecond) {
    FlightSystem& f = Craft({}, Quaternion::Euler(0, 40, 60));
    const Quaternion level = Quaternion::Euler(0, 40, 0);
    Frames(5, kStep);  // 0.1 s: 10 degrees
    EXPECT_NEAR(Quaternion::Angle(f.transform().rotation(), level), 50.0f, 0.05f);
    Frames(25, kStep);  // 0.6 s in all: level, and it stays there
    EXPECT_NEAR(Quaternion::Angle(f.transform().rotation(), level), 0.0f, 0.05f);
    Frames(5, kStep);
    EXPECT_NEAR(Quaternion::Angle(f.transform().rotation(), level), 0.0f, 0.05f);
}

TEST_F(FlightSystemTest, UnconfiguredCraftFliesStraightAheadWhateverTheStick) {
    FlightSystem& f = Craft({}, Quaternion::Euler(0, 90, 0));
    Axes().Set("Manevra", 1);
    Axes().Set("Horizontal", -1);
    Axes().Set("Vertical", 1);
    Frames(50, kStep);
    const Vector3 p = f.transform().position();
    EXPECT_GT(p.x, 50.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(f.transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST_F(FlightSystemTest, SpeedStartsAt60AndSettlesAt100) {
    FlightSystem& f = Craft();
    RigidBody& body = *f.GetComponent<RigidBody>();
    Frame(kStep);
    EXPECT_NEAR(body.velocity().z, 60.0f, 1e-3f);
    EXPECT_NEAR(f.moveSpeed(), 10.8f, 1e-4f);  // relaxed by one step toward Speed
    RunFor(10.0f, kStep);
    EXPECT_NEAR(body.velocity().Magnitude(), 100.0f, 0.1f);
    EXPECT_NEAR(body.velocity().z, body.velocity().Magnitude(), 1e-3f);
}

// Calls SpeedUp() on its craft every frame, as the AI does while it attacks.
class Booster : public engine::Behaviour {
    KOSMARA_COMPONENT(Booster, engine::Behaviour)

protected:
    void OnUpdate() override { GetComponent<FlightSystem>()->SpeedUp(); }
};

TEST_F(FlightSystemTest, SpeedingUpHeadsFor110) {
    FlightSystem& f = Craft();
    f.object().AddComponent<Booster>();
    RunFor(10.0f, kStep);
    const float speed = f.GetComponent<RigidBody>()->velocity().Magnitude();
    // SpeedUp pulls MoveSpeed toward 60 each frame while each step relaxes it toward 50.
    EXPECT_GT(speed, 108.5f);
    EXPECT_LE(speed, 110.0f);
}

TEST_F(FlightSystemTest, SpeedUpWithAnAmountAndNegativeAmountDoesNothing) {
    FlightSystem& f = Craft();
    Frame(0.1f);  // start; frame time 0.1 s for the calls below
    const float before = f.moveSpeed();
    f.SpeedUp(-1);
    EXPECT_EQ(f.moveSpeed(), before);
    f.SpeedUp(0.5f);  // factor 0.5 * 10 * 0.1 = 0.5
    EXPECT_NEAR(f.moveSpeed(), before + (60 - before) * 0.5f, 1e-4f);
    f.SpeedUp();  // factor 0.1 * 10 = 1: all the way
    EXPECT_NEAR(f.moveSpeed(), 60.0f, 1e-4f);
}

TEST_F(FlightSystemTest, BlendedVelocityMovesATenthOfTheWayEachStep) {
    FlightSystem& f = Craft();
    f.DirectVelocity = false;
    RigidBody& body = *f.GetComponent<RigidBody>();
    Frame(kStep);
    EXPECT_NEAR(body.velocity().z, 6.0f, 1e-4f);  // wanted 60
    Frame(kStep);
    // wanted 50 + 10.8 = 60.8
    EXPECT_NEAR(body.velocity().z, 6.0f + (60.8f - 6.0f) * 0.1f, 1e-4f);
}

TEST_F(FlightSystemTest, AutopilotWithoutFollowTargetKeepsStraight) {
    const Quaternion heading = Quaternion::Euler(-20, 45, 0);
    FlightSystem& f = Craft({}, heading);
    f.AutoPilot = true;
    f.PositionTarget = Vector3(0, 500, 0);  // ignored while FollowTarget is false
    Frames(100, kStep);
    const Vector3 p = f.transform().position();
    EXPECT_NEAR(Vector3::Angle(p, heading * Vector3::forward()), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(f.transform().rotation(), heading), 0.0f, 0.01f);
}

TEST_F(FlightSystemTest, AutopilotTurnsTowardItsTargetPoint) {
    FlightSystem& f = Craft();
    f.AutoPilot = true;
    f.FollowTarget = true;
    const Vector3 goal(600, 200, 400);
    f.PositionTarget = goal;
    float closest = (goal - f.transform().position()).Magnitude();
    for (int i = 0; i < 500; ++i) {
        Frame(kStep);
        closest = std::fmin(closest, (goal - f.transform().position()).Magnitude());
    }
    // It reaches the point (then circles it) rather than flying on along its first heading.
    EXPECT_LT(closest, 60.0f);
    // The damped copy has caught up with the target.
    EXPECT_NEAR((f.dampedTarget() - goal).Magnitude(), 0.0f, 0.01f);
}

TEST_F(FlightSystemTest, OneAutopilotStepTowardATargetToTheRightByHand) {
    FlightSystem& f = Craft();
    f.AutoPilot = true;
    f.FollowTarget = true;
    f.DampingTarget = 15;
    f.RotationSpeed = 40;
    f.PositionTarget = Vector3(100, 0, 0);
    Frame(kStep);  // one physics step of 0.02 s
    // The damped point moves 0.02 x 15 = 0.3 of the way: (30, 0, 0), straight to the right.
    EXPECT_NEAR((f.dampedTarget() - Vector3(30, 0, 0)).Magnitude(), 0.0f, 1e-5f);
    // Heading: normalised lerp from identity toward a quarter turn right, Euler(0, 90, 0) =
    // (0, sin 45, 0, cos 45), by 0.02 x 40 x 0.01 = 0.008.
    const double t = 0.008, h = std::sqrt(0.5);
    double y = t * h, w = (1 - t) + t * h;
    const double norm = std::sqrt(y * y + w * w);
    y /= norm;
    w /= norm;
    // Then the bank: the target lies on the +x side, n = (1, 0, 0), so Euler(0, 0, -10), a roll of
    // (0, 0, sin -5, cos 5) applied after the heading: (y sz, y c, w sz, w c).
    const double sz = std::sin(-5.0 * M_PI / 180), c = std::cos(5.0 * M_PI / 180);
    const Quaternion expected(static_cast<float>(y * sz), static_cast<float>(y * c),
                              static_cast<float>(w * sz), static_cast<float>(w * c));
    const Quaternion got = f.GetComponent<RigidBody>()->rotation();
    EXPECT_NEAR(got.x, expected.x, 1e-5f);
    EXPECT_NEAR(got.y, expected.y, 1e-5f);
    EXPECT_NEAR(got.z, expected.z, 1e-5f);
    EXPECT_NEAR(got.w, expected.w, 1e-5f);
    EXPECT_LT(got.z, 0.0f) << "banks with its right wing up, away from the target's side";
}

TEST_F(FlightSystemTest, AutopilotPitchesUpTowardATargetAbove) {
    FlightSystem& f = Craft();
    f.AutoPilot = true;
    f.FollowTarget = true;
    f.PositionTarget = Vector3(0, 300, 300);
    Frames(10, kStep);
    // Nose up (climbing) and no sideways motion for a target straight above-ahead.
    EXPECT_GT(f.transform().forward().y, 0.1f);
    EXPECT_NEAR(f.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(FlightSystemTest, AxisControlAndTurnControlRecordDemands) {
    FlightSystem& f = Craft();
    Frame(0.1f);
    f.AxisControl(engine::Vector2(50, 50));  // roll limited to 10, pitch to 80
    EXPECT_NEAR(f.roll, 10 * 2 * 0.1f, 1e-5f);
    EXPECT_NEAR(f.pitch, 50 * 2 * 0.1f, 1e-5f);
    f.SimpleControl = true;
    f.pitch = 0;
    f.AxisControl(engine::Vector2(0, 50));  // the pitch limit takes the roll limit
    EXPECT_EQ(f.LimitAxisControl.y, 10);
    EXPECT_NEAR(f.pitch, 10 * 2 * 0.1f, 1e-5f);
    f.TurnControl(4);
    EXPECT_NEAR(f.yaw, 0.1f * 4, 1e-6f);
    // The step lets yaw decay toward 0 but applies none of the three.
    const Quaternion before = f.transform().rotation();
    Frame(kStep);
    EXPECT_NEAR(f.yaw, 0.4f * (1 - kStep), 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(f.transform().rotation(), before), 0.0f, 1e-3f);
}

TEST_F(FlightSystemTest, SpeedUpByMessageTakesNoArgumentOrAnAmount) {
    FlightSystem& f = Craft();
    Frame(0.1f);
    const float before = f.moveSpeed();
    f.object().SendMessage("SpeedUp", 0.5f);  // factor 0.5 * 10 * 0.1
    EXPECT_NEAR(f.moveSpeed(), before + (60 - before) * 0.5f, 1e-4f);
    f.object().SendMessage("SpeedUp");
    EXPECT_NEAR(f.moveSpeed(), 60.0f, 1e-4f);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
