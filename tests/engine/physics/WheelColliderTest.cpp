// WheelCollider: mass shares, the suspension's rest at its target position, the ray past the body's own
// colliders, poses with compression, steering and spin, driving, braking and grip.
#include "engine/physics/WheelCollider.h"

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/SprungMass.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;
using engine::WheelCollider;

namespace {

class WheelColliderTest : public kosmara::testing::PhysicsTest {
protected:
    // A ground slab with its top at y = 0.
    engine::BoxCollider& Ground(float tiltX = 0) {
        auto& g = Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
        g.transform().SetRotation(Quaternion::Euler(tiltX, 0, 0));
        return g;
    }
    // A 1000 kg car body (2 x 0.5 x 4) at `at` with four wheels at (+-1, 0, +-1.5): radius 0.4, travel
    // 0.3, the spring resting at half travel.
    RigidBody& Car(const Vector3& at, float mass = 1000) {
        SceneObject& car = At("Car", at);
        auto& box = car.AddComponent<engine::BoxCollider>();
        box.size = {2, 0.5f, 4};
        auto& rb = car.AddComponent<RigidBody>();
        rb.mass = mass;
        const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        const Vector3 mounts[] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = Make(names[i], &car);
            w.transform().SetLocalPosition(mounts[i]);
            auto& wc = w.AddComponent<WheelCollider>();
            wc.radius = 0.4f;
            wc.suspensionDistance = 0.3f;
            wc.suspensionSpring = {25000, 4000, 0.5f};
            wheels.push_back(&wc);
        }
        return rb;
    }
    std::vector<WheelCollider*> wheels;
};

// ---- Mass shares

struct ShareCase {
    const char* name;
    float mass;
    Vector3 centerOfMass;
    std::vector<Vector3> mounts;
    std::vector<float> shares;
    friend void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }
};

class SprungMassTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(SprungMassTest, SharesAddUpAndBalanceAboutTheCentreOfMass) {
    const ShareCase& c = GetParam();
    std::vector<float> shares(c.mounts.size(), -1);
    engine::SolveSprungMasses(c.mass, c.centerOfMass, c.mounts.data(), c.mounts.size(), shares.data());
    float sum = 0;
    for (size_t i = 0; i < shares.size(); ++i) {
        EXPECT_NEAR(shares[i], c.shares[i], 0.01f) << "wheel " << i;
        sum += shares[i];
    }
    EXPECT_NEAR(sum, c.mass, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SprungMassTest,
    ::testing::Values(
        ShareCase{"FourSymmetric",
                  1000,
                  {},
                  {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}},
                  {250, 250, 250, 250}},
        // Height of mounts and of the centre of mass plays no part.
        ShareCase{"FourMountedHighAndLow",
                  1000,
                  {0, -2, 0},
                  {{-1, 1, 1.5f}, {1, -1, 1.5f}, {-1, 0, -1.5f}, {1, 3, -1.5f}},
                  {250, 250, 250, 250}},
        // Centre of mass 0.75 ahead: front z' = 0.75, rear z' = -2.25, so front = 3 x rear.
        ShareCase{"FourCentreForward",
                  1000,
                  {0, 0, 0.75f},
                  {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}},
                  {375, 375, 125, 125}},
        ShareCase{"ThreeWheeler", 900, {0, 0, 0}, {{0, 0, 2}, {-1, 0, -1}, {1, 0, -1}}, {300, 300, 300}},
        ShareCase{"TwoInALine", 1000, {0, 0, 0.5f}, {{0, 0, 1}, {0, 0, -1}}, {750, 250}},
        ShareCase{"One", 80, {0.3f, 0, 0.2f}, {{0, 0, 0}}, {80}},
        // Outside the wheels: the far wheel keeps a hundredth of an even share.
        ShareCase{"CentreBeyondTheFront", 1000, {0, 0, 3}, {{0, 0, 1}, {0, 0, -1}}, {995, 5}}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST_F(WheelColliderTest, SprungMassIsKnownBeforeTheFirstFrameAndFollowsTheBody) {
    RigidBody& rb = Car({0, 0.55f, 0});
    for (WheelCollider* w : wheels)
        EXPECT_FLOAT_EQ(w->sprungMass(), 250);
    rb.mass = 1600;
    rb.SetCenterOfMass({0, 0, 0.75f});
    Step();
    EXPECT_NEAR(wheels[0]->sprungMass(), 600, 0.01f);
    EXPECT_NEAR(wheels[3]->sprungMass(), 200, 0.01f);
    // A wheel that leaves shares the mass out again among those left.
    wheels[3]->SetEnabled(false);
    EXPECT_GT(wheels[2]->sprungMass(), 200);
    // Without a body there is nothing to carry.
    WheelCollider& loose = At("Loose", {}).AddComponent<WheelCollider>();
    EXPECT_EQ(loose.sprungMass(), 0);
    Step(5);
    EXPECT_FALSE(loose.isGrounded());
}

// ---- Suspension

struct RestCase {
    float target, spring, travel;
};

class WheelRestTest : public WheelColliderTest, public ::testing::WithParamInterface<RestCase> {};

// Whatever the stiffness, the load rests at the target fraction of the travel, off the stops.
TEST_P(WheelRestTest, ALoadedCarRestsAtTheTargetPosition) {
    const RestCase c = GetParam();
    Ground();
    RigidBody& rb = Car({0, 1.0f, 0});
    for (WheelCollider* w : wheels) {
        w->suspensionDistance = c.travel;
        w->suspensionSpring = {c.spring, 2 * 0.8f * std::sqrt(c.spring * 250), c.target};
    }
    Step(250);
    const float compression = c.target * c.travel;
    EXPECT_NEAR(rb.position().y, 0.4f + c.travel - compression, 1e-3f);
    EXPECT_NEAR(rb.velocity().Magnitude(), 0, 1e-3f);
    for (WheelCollider* w : wheels) {
        ASSERT_TRUE(w->isGrounded());
        engine::WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 250 * 9.81f, 1.0f);
        EXPECT_EQ(hit.collider->object().name(), "Ground");
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, 0.4f, 1e-3f);  // the wheel's centre one radius above the ground
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelRestTest,
                         ::testing::Values(RestCase{0.5f, 25000, 0.3f}, RestCase{0.25f, 25000, 0.3f},
                                           RestCase{0.75f, 60000, 0.3f}, RestCase{0.5f, 8000, 0.5f},
                                           RestCase{0.1f, 40000, 0.2f}),
                         [](const ::testing::TestParamInfo<RestCase>& i) {
                             const RestCase& c = i.param;
                             return "Target" + std::to_string(static_cast<int>(c.target * 100)) + "Spring" +
                                    std::to_string(static_cast<int>(c.spring)) + "Travel" +
                                    std::to_string(static_cast<int>(c.travel * 100));
                         });

TEST_F(WheelColliderTest, TheRayPassesTheBodysOwnCollidersAndTriggers) {
    Ground();
    RigidBody& rb = Car({0, 0.55f, 0});
    // A part of the car hanging below each front mount, and a trigger lying on the ground.
    for (int i = 0; i < 2; ++i) {
        SceneObject& skirt = Make("Skirt", &wheels[i]->object());
        skirt.transform().SetLocalPosition({0, -0.2f, 0});
        skirt.AddComponent<engine::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
    }
    auto& trigger = Box("Puddle", {0, 0.1f, 0}, {10, 0.2f, 10});
    trigger.isTrigger = true;
    Step(200);
    EXPECT_NEAR(rb.position().y, 0.55f, 2e-3f);
    engine::WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->object().name(), "Ground");
}

TEST_F(WheelColliderTest, OffTheGroundTheWheelHangsAtFullTravel) {
    RigidBody& rb = Car({0, 5, 0});
    rb.useGravity = false;
    Step(3);
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    EXPECT_FALSE(wheels[0]->isGrounded());
    engine::WheelHit hit;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(p.y, 5 - 0.3f, 1e-4f);
    EXPECT_EQ(rb.position().y, 5);  // no push without ground
}

// The spring is a field like any other: rewriting it every frame changes nothing of the motion.
TEST_F(WheelColliderTest, RewritingTheSpringEveryFrameResetsNothing) {
    auto run = [this](bool rewrite) {
        ResetWorld();
        wheels.clear();
        Ground();
        RigidBody& rb = Car({0, 0.9f, 0});
        for (WheelCollider* w : wheels)
            w->motorTorque = 150;
        std::vector<float> trace;
        for (int i = 0; i < 120; ++i) {
            if (rewrite)
                for (WheelCollider* w : wheels)
                    w->suspensionSpring = engine::JointSpring{25000, 4000, 0.5f};
            Step();
            trace.push_back(rb.position().y);
            trace.push_back(rb.position().z);
            trace.push_back(wheels[0]->rpm());
        }
        return trace;
    };
    EXPECT_EQ(run(true), run(false));
}

// ---- Pose

TEST_F(WheelColliderTest, ThePoseCarriesCompressionSteeringAndSpin) {
    Ground();
    RigidBody& rb = Car({0, 0.55f, 0});
    Step(100);
    WheelCollider& w = *wheels[1];  // front right, mounted at (1, 0, 1.5)
    w.steerAngle = 30;
    Vector3 p;
    Quaternion q;
    w.GetWorldPose(p, q);
    EXPECT_NEAR(p.x, 1, 1e-3f);
    EXPECT_NEAR(p.y, 0.55f - 0.15f, 1e-3f);  // mount less the uncompressed half of the travel
    EXPECT_NEAR(p.z, 1.5f, 1e-3f);
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 30, 0)), 0.5f);  // steered right, barely spun

    // Rolling forward turns the wheel forward about its axle: its forward tips down.
    w.steerAngle = 0;
    for (WheelCollider* wc : wheels)
        wc->motorTorque = 100;
    Step(10);
    for (WheelCollider* wc : wheels)
        wc->motorTorque = 0;
    const float z0 = rb.position().z;
    Step(1);
    const Quaternion before = [&] {
        w.GetWorldPose(p, q);
        return q;
    }();
    Step(1);
    const float travelled = rb.position().z - z0;
    (void)travelled;
    w.GetWorldPose(p, q);
    const float turned = Quaternion::Angle(before, q);
    EXPECT_NEAR(turned, w.rpm() * 6 * kStep, 0.05f);  // rpm * 360 / 60 degrees per second
    EXPECT_LT((q * Vector3::forward()).y, (before * Vector3::forward()).y);

    // Between steps the pose follows the body.
    rb.transform().SetPosition(rb.position() + Vector3(0, 0, 10));
    const Vector3 moved = p + Vector3(0, 0, 10);
    w.GetWorldPose(p, q);
    EXPECT_NEAR(Vector3::Distance(p, moved), 0, 1e-4f);
}

// ---- Driving

TEST_F(WheelColliderTest, MotorDrivesForwardAndBackSteeringTurnsRight) {
    Ground();
    RigidBody& rb = Car({0, 0.55f, 0});
    Step(50);
    for (WheelCollider* w : wheels)
        w->motorTorque = 300;
    Step(100);
    EXPECT_GT(rb.position().z, 3);
    EXPECT_NEAR(rb.position().x, 0, 1e-3f);
    // Rolling without slip: the spin matches the speed.
    EXPECT_NEAR(wheels[0]->rpm() / 60 * 2 * engine::Mathf::PI * 0.4f, rb.velocity().z, 0.05f);
    // 4 x 300 / 0.4 N on 1000 kg (and the wheels' own inertia): about 2.9 m/s^2.
    EXPECT_NEAR(rb.velocity().z / (100 * kStep), 2.9f, 0.15f);

    wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
    Step(100);
    EXPECT_GT(rb.position().x, 1);
    EXPECT_GT(rb.rotation().EulerAngles().y, 10);

    ResetWorld();
    wheels.clear();
    Ground();
    RigidBody& back = Car({0, 0.55f, 0});
    Step(50);
    for (WheelCollider* w : wheels)
        w->motorTorque = -300;
    Step(100);
    EXPECT_LT(back.position().z, -3);
}

TEST_F(WheelColliderTest, BrakesStopTheCarAndHoldItOnASlope) {
    Ground(10);  // falls away toward +z
    RigidBody& rb = Car({0, 0.8f, 0});
    Step(100);
    EXPECT_GT(rb.velocity().z, 0.5f);  // rolling down, brakes off
    for (WheelCollider* w : wheels)
        w->brakeTorque = 3000;
    Step(150);
    const Vector3 held = rb.position();
    Step(100);
    EXPECT_LT(Vector3::Distance(rb.position(), held), 0.01f);
    EXPECT_NEAR(wheels[0]->rpm(), 0, 1e-3f);
    // Released, it rolls again.
    for (WheelCollider* w : wheels)
        w->brakeTorque = 0;
    Step(100);
    EXPECT_GT(rb.position().z, held.z + 0.5f);
}

TEST_F(WheelColliderTest, AWheelPushesADynamicGroundBack) {
    auto& plate = Box("Plate", {0, -0.5f, 0}, {10, 1, 10});
    RigidBody& plateBody = Floating(plate.object(), 1000);
    RigidBody& rb = Car({0, 0.55f, 0});
    rb.useGravity = false;
    Step(20);
    // The car, without gravity, is pushed up by its springs' preload; the plate is pushed down.
    EXPECT_GT(rb.velocity().y, 0);
    EXPECT_LT(plateBody.velocity().y, 0);
}

// Wheels come and go during play: destroyed, disabled, re-enabled, with the world torn down last.
TEST_F(WheelColliderTest, WheelsThatLeaveAreNoLongerStepped) {
    Ground();
    RigidBody& rb = Car({0, 0.55f, 0});
    Step(20);
    world->Destroy(wheels[3]->object());
    Step(2);
    wheels.pop_back();
    EXPECT_NEAR(wheels[2]->sprungMass() + wheels[0]->sprungMass() + wheels[1]->sprungMass(), 1000, 0.1f);
    for (WheelCollider* w : wheels)
        w->SetEnabled(false);
    Step(50);  // nothing holds the car up now but its box
    EXPECT_LT(rb.position().y, 0.3f);
    EXPECT_FALSE(wheels[0]->isGrounded());
    for (WheelCollider* w : wheels)
        w->SetEnabled(true);
    Step(100);
    EXPECT_GT(rb.position().y, 0.4f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Slip as the ground hit reports it: a wheel spun far past the grip slips ahead (+), a locked wheel
// on a rolling car slides behind (-1: not turning at all).
TEST_F(WheelColliderTest, GroundHitsReportSpinAndSkid) {
    Ground();
    Car({0, 0.55f, 0});
    Step(50);
    engine::WheelHit hit;
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 0, 1e-3f);
    EXPECT_NEAR(hit.sidewaysSlip, 0, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(hit.forwardDir, Vector3::forward()), 1, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(hit.sidewaysDir, Vector3::right()), 1, 1e-4f);
    for (WheelCollider* w : {wheels[2], wheels[3]})
        w->motorTorque = 3000;
    Step(5);
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_GT(hit.forwardSlip, 1);
    for (WheelCollider* w : {wheels[2], wheels[3]})
        w->motorTorque = 300;
    Step(100);  // up to speed, gripping again
    ASSERT_TRUE(wheels[2]->GetGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, 0, 1e-3f);
    for (WheelCollider* w : wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 1e6f;
    }
    Step(2);
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    EXPECT_NEAR(hit.forwardSlip, -1, 1e-3f);
    EXPECT_EQ(wheels[0]->rpm(), 0);
}

}  // namespace
