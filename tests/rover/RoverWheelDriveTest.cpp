// RoverWheelDrive: wheels found before the first frame, wheel mesh copies, front steering and rear
// drive by local z, the first child placed each frame, the time scale.
#include "rover/RoverWheelDrive.h"

#include <functional>

#include "RoverWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using engine::WheelCollider;

namespace {

// Runs `onStart` in its OnStart: after the starts of what was created before it, before any update.
class StartProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(StartProbe, engine::Behaviour)
    std::function<void()> onStart;

protected:
    void OnStart() override { onStart(); }
};

class RoverWheelDriveTest : public kosmara::testing::RoverWorld {
protected:
    // A wheel mesh template, placed away from the origin and turned, as a modeller leaves it.
    SceneObject& Shape() {
        shape_ = SceneObject::CreateTemplate("WheelShape");
        shape_->transform().SetLocalPosition({0, 0, 7});
        shape_->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
        return *shape_;
    }
    std::unique_ptr<SceneObject> shape_;
};

TEST_F(RoverWheelDriveTest, CreatingItDoublesGameTime) {
    Rover().AddComponent<RoverWheelDrive>();
    EXPECT_EQ(world->time().timeScale, 2);
}

struct AxisCase {
    float horizontal, vertical;
};

class RoverWheelDriveAxes : public RoverWheelDriveTest, public ::testing::WithParamInterface<AxisCase> {};

// Front pair (z > 0) steers up to +-30 degrees, rear pair (z < 0) drives up to +-300; brake torque is
// never touched.
TEST_P(RoverWheelDriveAxes, FrontSteersRearDrives) {
    const AxisCase c = GetParam();
    SceneObject& rover = Rover();
    auto& drive = rover.AddComponent<RoverWheelDrive>();
    for (WheelCollider* w : wheels)
        w->brakeTorque = 55;
    input().SetAxis("Horizontal", c.horizontal);
    input().SetAxis("Vertical", c.vertical);
    Step();
    EXPECT_EQ(drive.lastSteer(), 30 * c.horizontal);
    EXPECT_EQ(drive.lastMotor(), 300 * c.vertical);
    for (WheelCollider* w : {wheels[0], wheels[1]}) {
        EXPECT_EQ(w->steerAngle, 30 * c.horizontal);
        EXPECT_EQ(w->motorTorque, 0);
    }
    for (WheelCollider* w : {wheels[2], wheels[3]}) {
        EXPECT_EQ(w->steerAngle, 0);
        EXPECT_EQ(w->motorTorque, 300 * c.vertical);
    }
    for (WheelCollider* w : wheels)
        EXPECT_EQ(w->brakeTorque, 55);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoverWheelDriveAxes,
                         ::testing::Values(AxisCase{1, 1}, AxisCase{-1, -1}, AxisCase{0.5f, -0.25f}),
                         [](const ::testing::TestParamInfo<AxisCase>& i) {
                             return "Case" + std::to_string(i.index);
                         });

TEST_F(RoverWheelDriveTest, AWheelAtTheMiddleNeitherSteersNorDrives) {
    SceneObject& rover = Rover();
    SceneObject& middle = Make("Middle", &rover);
    auto& mid = middle.AddComponent<WheelCollider>();
    rover.AddComponent<RoverWheelDrive>();
    input().SetAxis("Horizontal", 1);
    input().SetAxis("Vertical", 1);
    Step();
    EXPECT_EQ(mid.steerAngle, 0);
    EXPECT_EQ(mid.motorTorque, 0);
}

// Wheels are collected once, before the first frame: one added later is not driven.
TEST_F(RoverWheelDriveTest, WheelsAreFoundBeforeTheFirstFrameOnly) {
    SceneObject& rover = Rover();
    auto& drive = rover.AddComponent<RoverWheelDrive>();
    Step();
    EXPECT_EQ(drive.foundWheels().size(), 4u);
    SceneObject& late = Make("Late", &rover);
    late.transform().SetLocalPosition({0, 0, -1});
    auto& lateWheel = late.AddComponent<WheelCollider>();
    input().SetAxis("Vertical", 1);
    Step();
    EXPECT_EQ(lateWheel.motorTorque, 0);
    EXPECT_EQ(wheels[2]->motorTorque, 300);
}

TEST_F(RoverWheelDriveTest, EachWheelGetsAMeshCopyKeptWhereTheTemplateSaysThenPlacedEachFrame) {
    SceneObject& rover = Rover();
    rover.GetComponent<engine::RigidBody>()->useGravity = false;
    // One wheel already has a child: the copy goes after it, and the first child is what moves.
    SceneObject& hub = Make("Hub", &wheels[1]->object());
    auto& drive = rover.AddComponent<RoverWheelDrive>();
    drive.wheelShape = Shape();
    world->RunFrame(0.001f);  // start, no physics step yet
    for (WheelCollider* w : wheels) {
        engine::Transform& t = w->transform();
        const int expected = w == wheels[1] ? 2 : 1;
        ASSERT_EQ(t.childCount(), expected);
        engine::Transform& copy = *t.GetChild(expected - 1);
        EXPECT_EQ(copy.object().name(), "WheelShape");
    }
    Step();
    for (WheelCollider* w : wheels) {
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        engine::Transform& first = *w->transform().GetChild(0);
        EXPECT_LT(Vector3::Distance(first.position(), p), 1e-5f);
    }
    EXPECT_EQ(&wheels[1]->transform().GetChild(0)->object(), &hub);
}

TEST_F(RoverWheelDriveTest, TheCopyKeepsTheTemplatesWorldPlacementWhenParented) {
    SceneObject& rover = Rover({3, 1, 0});
    rover.GetComponent<engine::RigidBody>()->isKinematic = true;
    auto& drive = rover.AddComponent<RoverWheelDrive>();
    drive.wheelShape = Shape();
    Vector3 position;
    Quaternion rotation;
    Make("Probe").AddComponent<StartProbe>().onStart = [&] {
        ASSERT_EQ(wheels[0]->transform().childCount(), 1);
        position = wheels[0]->transform().GetChild(0)->position();
        rotation = wheels[0]->transform().GetChild(0)->rotation();
    };
    world->RunFrame(0.001f);
    EXPECT_LT(Vector3::Distance(position, {0, 0, 7}), 1e-5f);
    EXPECT_LT(Quaternion::Angle(rotation, Quaternion::Euler(0, 0, 90)), 1e-3f);
}

TEST_F(RoverWheelDriveTest, WithoutAShapeThereAreNoCopiesAndNoPlacing) {
    SceneObject& rover = Rover();
    SceneObject& hub = Make("Hub", &wheels[0]->object());
    hub.transform().SetLocalPosition({0, 9, 0});
    rover.AddComponent<RoverWheelDrive>();
    Step(3);
    EXPECT_EQ(wheels[0]->transform().childCount(), 1);
    EXPECT_EQ(wheels[1]->transform().childCount(), 0);
    EXPECT_EQ(hub.transform().localPosition(), Vector3(0, 9, 0));
}

}  // namespace
