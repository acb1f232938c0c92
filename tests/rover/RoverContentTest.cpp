// The rover templates as authored: the axle-driven rover and the self-building one load, stand on their
// springs at half travel and drive forward.
#include <cmath>

#include "RoverWorld.h"
#include "engine/content/Resources.h"
#include "rover/RoverControler_A.h"
#include "rover/RoverTypes.h"
#include "rover/RoverWheelDrive.h"

using engine::SceneObject;
using engine::Vector3;
using engine::WheelCollider;

namespace {

class RoverContentTest : public kosmara::testing::RoverWorld {
protected:
    // Registers the rover types before a test body loads a template that uses them.
    RoverContentTest() { RegisterRoverTypes(engine::TypeRegistry::Global()); }
    SceneObject& Load(const char* path) {
        const SceneObject* t = world->resources().Load(path);
        EXPECT_NE(t, nullptr) << LogText();
        SceneObject* copy = world->Instantiate(t, {0, 0.9f, 0}, engine::Quaternion::identity());
        EXPECT_NE(copy, nullptr);
        return *copy;
    }
    // Rests, then drives with full "Vertical" for two game seconds; returns how far it went along z.
    float RestThenDrive(SceneObject& rover) {
        // 150 steps of 0.02 are three game seconds for the drop to settle; Step allows for the
        // time scale, so a doubled one changes nothing here.
        Step(150);
        for (WheelCollider* w : rover.GetComponentsInChildren<WheelCollider>()) {
            EXPECT_TRUE(w->isGrounded()) << w->object().name();
            Vector3 p;
            engine::Quaternion q;
            w->GetWorldPose(p, q);
            // Height of the mount above the wheel's centre, which is half the travel at rest: a
            // travel of 0.3 would give 0.15, within 0.002.
            EXPECT_NEAR(w->transform().TransformPoint(w->center).y - p.y, 0.5f * w->suspensionDistance,
                        2e-3f);
        }
        // Read after the rest, so that drift while settling does not count as driving.
        const float z = rover.transform().position().z;
        input().SetAxis("Vertical", 1);
        Step(100);
        return rover.transform().position().z - z;
    }
};

TEST_F(RoverContentTest, TheAxleDrivenRoverStandsAndDrives) {
    Ground();
    SceneObject& rover = Load("Prefab/Rover/Rover");
    auto* drive = rover.GetComponent<RoverControler_A>();
    ASSERT_NE(drive, nullptr);
    // Fatal on a mismatch, because the lines below index both axles.
    ASSERT_EQ(drive->axleInfos.size(), 2u);
    EXPECT_EQ(drive->axleInfos[0].leftWheel->object().name(), "FrontLeft");
    // Compares addresses, not names: the copy's axle must point at the copy's own wheel, not at
    // the template's.
    EXPECT_EQ(&drive->axleInfos[1].rightWheel->object(), &rover.transform().Find("RearRight")->object());
    EXPECT_GT(RestThenDrive(rover), 2);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(RoverContentTest, TheSelfBuiltRoverGivesEachWheelAShapeAndDrives) {
    Ground();
    SceneObject& rover = Load("Prefab/Rover/SelfBuiltRover");
    // Driving comes first because the wheels are found and their shapes made only once frames run.
    const float moved = RestThenDrive(rover);
    auto* drive = rover.GetComponent<RoverWheelDrive>();
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->foundWheels().size(), 4u);
    for (WheelCollider* w : rover.GetComponentsInChildren<WheelCollider>()) {
        // Exactly one child means the shape was added once, not again in later frames, and that
        // the wheel had no other child.
        ASSERT_EQ(w->transform().childCount(), 1);
        EXPECT_EQ(w->transform().GetChild(0)->object().name(), "WheelShape");
    }
    EXPECT_GT(moved, 2);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
