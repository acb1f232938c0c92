// RoverSuspension: spring and damper from the sprung mass, the force point and the travel, and a rover
// on it resting at its springs' target position.
#include "rover/RoverSuspension.h"

#include <cmath>

#include "RoverWorld.h"
#include "engine/physics/Physics.h"

using engine::SceneObject;
using engine::Vector3;
using engine::WheelCollider;

namespace {

class RoverSuspensionTest : public kosmara::testing::RoverWorld {};

// Sprung mass 250 with the defaults: spring 250 * 10^2 = 25000, damper 2 * 0.8 * sqrt(25000 * 250) =
// 4000, travel 250 * 9.81 / (0.5 * 25000).
TEST_F(RoverSuspensionTest, SpringAndDamperFitTheSprungMass) {
    SceneObject& rover = Rover();
    auto& s = rover.AddComponent<RoverSuspension>();
    for (WheelCollider* w : wheels) {
        w->suspensionSpring = {1, 2, 0.5f};
        w->transform().SetLocalPosition(w->transform().localPosition() + Vector3(0, -0.2f, 0));
    }
    world->RunFrame(0.001f);
    for (WheelCollider* w : wheels) {
        EXPECT_FLOAT_EQ(w->sprungMass(), 250);
        EXPECT_FLOAT_EQ(w->suspensionSpring.spring, 25000);
        EXPECT_NEAR(w->suspensionSpring.damper, 4000, 0.01f);
        EXPECT_EQ(w->suspensionSpring.targetPosition, 0.5f);
        EXPECT_NEAR(w->suspensionDistance, 250 * 9.81f / (0.5f * 25000), 1e-6f);
        // radius + (centre of mass y 0 - wheel y -0.2) - 0.03
        EXPECT_NEAR(w->forceAppPointDistance, 0.4f + 0.2f - 0.03f, 1e-6f);
    }
    s.naturalFrequency = 5;
    s.dampingRatio = 1;
    world->RunFrame(0.001f);
    EXPECT_FLOAT_EQ(wheels[0]->suspensionSpring.spring, 250 * 25);
    EXPECT_NEAR(wheels[0]->suspensionSpring.damper, 2 * std::sqrt(6250.0f * 250), 0.01f);
}

TEST_F(RoverSuspensionTest, TheTravelIsLeftAloneWhenAskedOrWithoutATarget) {
    SceneObject& rover = Rover();
    auto& s = rover.AddComponent<RoverSuspension>();
    s.setSuspensionDistance = false;
    wheels[0]->suspensionSpring.targetPosition = 0;
    world->RunFrame(0.001f);
    EXPECT_EQ(wheels[0]->suspensionDistance, 0.3f);
    EXPECT_EQ(wheels[1]->suspensionDistance, 0.3f);
    s.setSuspensionDistance = true;
    world->RunFrame(0.001f);
    EXPECT_EQ(wheels[0]->suspensionDistance, 0.3f);  // target 0
    EXPECT_NE(wheels[1]->suspensionDistance, 0.3f);
}

TEST_F(RoverSuspensionTest, ARoverOnItRestsAtTheTargetOffItsStops) {
    Ground();
    SceneObject& rover = Rover({0, 0.8f, 0});
    rover.AddComponent<RoverSuspension>();
    for (int i = 0; i < 200; ++i)
        Step();
    const float travel = wheels[0]->suspensionDistance;
    for (WheelCollider* w : wheels) {
        ASSERT_TRUE(w->isGrounded());
        Vector3 p;
        engine::Quaternion q;
        w->GetWorldPose(p, q);
        // The wheel's centre sits one radius up; the mount half the travel above where it hangs.
        EXPECT_NEAR(p.y, 0.4f, 1e-3f);
        EXPECT_NEAR(w->transform().position().y - p.y, travel * 0.5f, 1e-3f);
    }
}

TEST_F(RoverSuspensionTest, WithoutABodyItReportsAnError) {
    SceneObject& loose = Make("Loose");
    Make("Wheel", &loose).AddComponent<WheelCollider>();
    loose.AddComponent<RoverSuspension>();
    world->RunFrame(0.001f);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "RoverSuspension needs a RigidBody"));
}

}  // namespace
