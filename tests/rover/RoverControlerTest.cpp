// RoverControler_A: axle by axle motor, steering and brake torques in the physics step, the wheel
// meshes placed at their wheels' poses, Space braking the axles that are not driven, the time scale.
#include "rover/RoverControler_A.h"

#include "RoverWorld.h"

using engine::Key;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using engine::WheelCollider;

namespace {

class RoverControlerTest : public kosmara::testing::RoverWorld {
protected:
    // The rover's front axle steers and its rear axle drives; every wheel has a mesh child.
    RoverControler_A& Controlled(bool frontDrives = false, bool rearDrives = true) {
        SceneObject& rover = Rover();
        for (WheelCollider* w : wheels)
            Make(w->object().name() + "Mesh", &w->object());
        auto& c = rover.AddComponent<RoverControler_A>();
        c.axleInfos = {AxleInfo{wheels[0], wheels[1], frontDrives, true},
                       AxleInfo{wheels[2], wheels[3], rearDrives, false}};
        c.maxMotorTorque = 400;
        c.maxSteeringAngle = 25;
        c.brakeTorque = 900;
        return c;
    }
    static engine::Transform& Mesh(WheelCollider& w) { return *w.transform().GetChild(0); }
};

TEST_F(RoverControlerTest, CreatingItDoublesGameTimeForGood) {
    EXPECT_EQ(world->time().timeScale, 1);
    SceneObject& rover = Rover();
    auto& c = rover.AddComponent<RoverControler_A>();
    EXPECT_EQ(world->time().timeScale, 2);
    world->DestroyImmediate(&c);
    Step(3);
    EXPECT_EQ(world->time().timeScale, 2);
}

TEST_F(RoverControlerTest, DrivenAxleGetsMotorAndNoBrakeInTheSameStep) {
    Controlled();
    for (WheelCollider* w : wheels)
        w->brakeTorque = 700;  // left over from elsewhere
    input().SetAxis("Vertical", 1);
    input().SetAxis("Horizontal", -0.5f);
    Step();
    for (WheelCollider* w : {wheels[2], wheels[3]}) {
        EXPECT_EQ(w->motorTorque, 400);
        EXPECT_EQ(w->brakeTorque, 0);
        EXPECT_EQ(w->steerAngle, 0);
    }
    for (WheelCollider* w : {wheels[0], wheels[1]}) {
        EXPECT_EQ(w->steerAngle, -12.5f);
        EXPECT_EQ(w->motorTorque, 0);
        EXPECT_EQ(w->brakeTorque, 700);  // not driven, no Space: not the brake's to release
    }
}

TEST_F(RoverControlerTest, EveryWheelMeshIsPlacedEveryStepOnAnyAxle) {
    RoverControler_A& c = Controlled();
    c.axleInfos = {AxleInfo{wheels[0], wheels[1], false, false}};  // neither drives nor steers
    // Hanging still in the air, so the wheels' poses stay put: at full travel below their mounts.
    c.GetComponent<engine::RigidBody>()->useGravity = false;
    for (int i = 0; i < 3; ++i) {
        for (WheelCollider* w : wheels)
            Mesh(*w).SetPosition({50, 50, 50});
        Step();
        for (WheelCollider* w : {wheels[0], wheels[1]}) {
            Vector3 p;
            Quaternion q;
            w->GetWorldPose(p, q);
            EXPECT_LT(Vector3::Distance(Mesh(*w).position(), p), 1e-5f) << w->object().name();
            EXPECT_LT(Quaternion::Angle(Mesh(*w).rotation(), q), 1e-3f);
            EXPECT_NEAR(p.y, 0.55f - 0.3f, 1e-5f);
        }
    }
    // The rear wheels are on no axle now: their meshes are left alone.
    EXPECT_EQ(Mesh(*wheels[2]).position(), Vector3(50, 50, 50));
}

TEST_F(RoverControlerTest, AWheelWithoutAMeshIsDrivenAndNothingIsReported) {
    SceneObject& rover = Rover();
    auto& c = rover.AddComponent<RoverControler_A>();
    c.axleInfos = {AxleInfo{wheels[0], wheels[1], true, true}};
    c.maxMotorTorque = 100;
    input().SetAxis("Vertical", -1);
    Step(2);
    EXPECT_EQ(wheels[0]->motorTorque, -100);
    EXPECT_EQ(wheels[0]->transform().childCount(), 0);
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(Warnings(), 0);
}

// Space puts the brake torque on the axles that are not driven; the driven ones are released by the
// motor step in the same step; without Space the brakes come off.
TEST_F(RoverControlerTest, SpaceBrakesTheAxlesThatAreNotDriven) {
    Controlled();
    input().PressKey(Key::Space);
    Step();
    EXPECT_EQ(wheels[0]->brakeTorque, 900);
    EXPECT_EQ(wheels[1]->brakeTorque, 900);
    EXPECT_EQ(wheels[2]->brakeTorque, 0);
    EXPECT_EQ(wheels[3]->brakeTorque, 0);
    Step();
    EXPECT_EQ(wheels[0]->brakeTorque, 900);
    input().ReleaseKey(Key::Space);
    Step();
    EXPECT_EQ(wheels[0]->brakeTorque, 0);
    EXPECT_EQ(wheels[1]->brakeTorque, 0);
}

// Letting go of Space takes off only the torque the brake put on: a brake torque set by other code on
// an axle that is not driven stays, braked or not, unless the brake itself had overwritten it.
TEST_F(RoverControlerTest, ReleasingTheBrakeZeroesOnlyWhatTheBrakeSet) {
    Controlled();
    wheels[0]->brakeTorque = 250;  // a parking brake of other code
    Step(3);
    EXPECT_EQ(wheels[0]->brakeTorque, 250) << "never braked: untouched";
    EXPECT_EQ(wheels[1]->brakeTorque, 0);
    input().PressKey(Key::Space);
    Step();
    EXPECT_EQ(wheels[0]->brakeTorque, 900);
    wheels[1]->brakeTorque = 300;  // other code, after the brake's step
    input().ReleaseKey(Key::Space);
    Step();
    EXPECT_EQ(wheels[0]->brakeTorque, 0) << "the brake's own torque comes off";
    EXPECT_EQ(wheels[1]->brakeTorque, 300) << "not the brake's";
    wheels[0]->brakeTorque = 120;
    Step(2);
    EXPECT_EQ(wheels[0]->brakeTorque, 120) << "released once, then left alone";
}

TEST_F(RoverControlerTest, AnUnsetWheelIsReportedAndTheGameGoesOn) {
    SceneObject& rover = Rover();
    auto& c = rover.AddComponent<RoverControler_A>();
    c.axleInfos = {AxleInfo{wheels[0], {}, true, true}};
    Step(2);
    EXPECT_GE(Errors(), 1);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "RoverControler_A.OnPhysicsStep"));
}

// On the ground: full "Vertical" drives the rover forward; let go, it rolls on; Space stops it.
TEST_F(RoverControlerTest, HoldingSpaceStopsARollingRover) {
    auto coast = [this](bool brake) {
        ResetWorld();
        wheels.clear();
        Ground();
        RoverControler_A& c = Controlled();
        Step(50);
        input().SetAxis("Vertical", 1);
        Step(100);
        const float speed = c.GetComponent<engine::RigidBody>()->velocity().z;
        EXPECT_GT(speed, 3);
        input().ClearAxis("Vertical");
        if (brake) input().PressKey(Key::Space);
        const float z = c.transform().position().z;
        Step(150);
        return c.transform().position().z - z;
    };
    const float rolled = coast(false);
    const float braked = coast(true);
    EXPECT_GT(rolled, 2 * braked);
    EXPECT_GT(braked, 0);
}

}  // namespace
