// DoorDoubleRotate and DoorDoubleSlide: trigger events (the last one decides, each restarts the
// sound), the frame-rate-independent approach of the leaves, and their goals.
#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "props/DoorDoubleRotate.h"
#include "props/DoorDoubleSlide.h"
#include "props/PropsTypes.h"
#include "support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

class DoorsTest : public kosmara::testing::TestWorld {
protected:
    DoorsTest() {
        RegisterPropsTypes(engine::TypeRegistry::Global());
        clip_ = std::make_unique<engine::AudioClip>("DoorSound", 3.0f);
    }

    // A door at the origin: a 4-unit trigger box, the door sound, and two leaves 1 unit to either side.
    template <class Door>
    Door& MakeDoor() {
        SceneObject& o = Make("Door");
        o.AddComponent<engine::BoxCollider>().size = Vector3(4, 4, 4);
        o.GetComponent<engine::BoxCollider>()->isTrigger = true;
        engine::AudioSource& audio = o.AddComponent<engine::AudioSource>();
        audio.playOnAwake = false;
        audio.SetClip(clip_.get());
        Door& door = o.AddComponent<Door>();
        SceneObject& l = Make("LeafL", &o);
        l.transform().SetLocalPosition(Vector3(-1, 0, 0));
        SceneObject& r = Make("LeafR", &o);
        r.transform().SetLocalPosition(Vector3(1, 0, 0));
        door.doorL = &l.transform();
        door.doorR = &r.transform();
        return door;
    }
    // A walker: a small sphere on a kinematic body (a trigger pair needs a body on one side).
    engine::Transform& Walker(const std::string& name, const Vector3& at) {
        SceneObject& o = Make(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>().radius = 0.3f;
        o.AddComponent<engine::RigidBody>().isKinematic = true;
        return o.transform();
    }
    engine::AudioSource& Sound() { return *world->Find("Door")->GetComponent<engine::AudioSource>(); }
    // A walker in and, half a second later, out of a fresh door of this kind: each restarts the sound.
    template <class Door>
    void ExpectEachEventRestartsTheSound(const char* kind) {
        SCOPED_TRACE(kind);
        ResetWorld();
        MakeDoor<Door>();
        engine::Transform& a = Walker("A", outside);
        Frame();
        EXPECT_FALSE(Sound().isPlaying());
        a.SetPosition(Vector3::zero());
        RunFor(0.5f);
        EXPECT_TRUE(Sound().isPlaying()) << "started by the entry";
        EXPECT_NEAR(Sound().time(), 0.5f, 0.05f);
        a.SetPosition(outside);
        Frames(2);
        EXPECT_TRUE(Sound().isPlaying());
        EXPECT_LT(Sound().time(), 0.05f) << "restarted by the exit";
    }

    const Vector3 outside{0, 0, -10};
    std::unique_ptr<engine::AudioClip> clip_;
};

TEST_F(DoorsTest, TheLastTriggerEventDecidesWithoutCounting) {
    DoorDoubleSlide& door = MakeDoor<DoorDoubleSlide>();
    engine::Transform& a = Walker("A", outside);
    engine::Transform& b = Walker("B", outside + Vector3(3, 0, 0));
    Frame();
    EXPECT_FALSE(door.isOpening());
    a.SetPosition(Vector3::zero());
    // Two default frames last 1/30 s, longer than the 0.02 s physics step, so at least one step
    // sees the move.
    Frames(2);
    EXPECT_TRUE(door.isOpening());
    b.SetPosition(Vector3(0.5f, 0, 0));
    Frames(2);
    // A leaves while B stays. A door that counted its visitors would still hold one and stay open.
    a.SetPosition(outside);
    Frames(2);
    EXPECT_FALSE(door.isOpening()) << "B is still inside, but the door follows the last event";
    // Any collider counts, whatever its tag or layer.
    engine::Transform& c = Walker("C", outside);
    c.object().SetTag("Player");
    c.object().SetLayer(9);
    c.SetPosition(Vector3(-0.5f, 0, 0));
    Frames(2);
    EXPECT_TRUE(door.isOpening());
}

TEST_F(DoorsTest, SomethingThatStartsInsideOpensTheDoor) {
    DoorDoubleRotate& door = MakeDoor<DoorDoubleRotate>();
    // This walker never moves, so the door can only open if an overlap found in the first step
    // counts as an enter event.
    Walker("Inside", Vector3(0.5f, 0, 0));
    Frames(2);  // the first physics step
    EXPECT_TRUE(door.isOpening());
    EXPECT_TRUE(Sound().isPlaying());
}

TEST_F(DoorsTest, EachEventRestartsTheSoundAndTheLeavesTurnBackFromWhereTheyAre) {
    DoorDoubleRotate& door = MakeDoor<DoorDoubleRotate>();
    engine::Transform& a = Walker("A", outside);
    Frame();
    EXPECT_FALSE(Sound().isPlaying());
    a.SetPosition(Vector3::zero());
    RunFor(0.5f);
    // The 3 s clip outlasts the test, so the play position measures the time since the last event:
    // about 0.5 s here, near zero after the exit.
    EXPECT_NEAR(Sound().time(), 0.5f, 0.05f);
    const float halfWay = door.doorL->localEulerAngles().y;
    EXPECT_GT(halfWay, 30.0f);
    EXPECT_LT(halfWay, 90.0f);
    a.SetPosition(outside);
    Frames(2);
    EXPECT_LT(Sound().time(), 0.05f) << "restarted by the exit";
    EXPECT_TRUE(Sound().isPlaying());
    EXPECT_LT(door.doorL->localEulerAngles().y, halfWay) << "turning back";
}

TEST_F(DoorsTest, BothKindsOfDoorRestartTheirSoundOnEntryAndExit) {
    ExpectEachEventRestartsTheSound<DoorDoubleRotate>("swinging");
    ExpectEachEventRestartsTheSound<DoorDoubleSlide>("sliding");
}

TEST_F(DoorsTest, TheSlideDoorOpensAboutPointSixFourInHalfASecond) {
    DoorDoubleSlide& door = MakeDoor<DoorDoubleSlide>();
    door.directionType = DoorDoubleSlide::Direction::Z;
    Walker("A", Vector3::zero());
    Frame();                   // starts, records the closed positions; the pair begins in this step
    // The default speed of 2 gives a share of 2 x 1/60 = 1/30 per frame, so each frame leaves
    // 29/30 of the gap.
    Frames(30, 1.0f / 60.0f);  // 0.5 s of opening: 1 - (1 - 1/30)^30
    const float expected = 1.0f - std::pow(1.0f - 1.0f / 30.0f, 30.0f);
    // After 30 frames 0.362 of the gap is left, so the fraction is 0.638. With the default
    // openDistance of 2, each leaf has then moved 1.277 units.
    EXPECT_NEAR(door.openFraction(), expected, 1e-4f);
    EXPECT_NEAR(door.openFraction(), 0.64f, 0.01f);
    // Z slides the left leaf along -z, the right one along +z, each point x openDistance.
    EXPECT_NEAR((door.doorL->localPosition() - Vector3(-1, 0, -2 * expected)).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((door.doorR->localPosition() - Vector3(1, 0, 2 * expected)).Magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((door.doorL->localPosition() - Vector3(-1, 0, 0)).Magnitude(), 1.28f, 0.02f);
}

TEST_F(DoorsTest, TheSlideDirections) {
    struct Case {
        DoorDoubleSlide::Direction type;
        Vector3 left;  // the left leaf's open offset with openDistance 2
    };
    for (const Case& c : {Case{DoorDoubleSlide::Direction::X, Vector3(2, 0, 0)},
                          Case{DoorDoubleSlide::Direction::Y, Vector3(0, 2, 0)},
                          Case{DoorDoubleSlide::Direction::Z, Vector3(0, 0, -2)}}) {
        // Without a new world, the door and walker of the previous case would still stand at the
        // origin.
        ResetWorld();
        DoorDoubleSlide& door = MakeDoor<DoorDoubleSlide>();
        door.directionType = c.type;
        door.speed = 3;
        Walker("A", Vector3::zero());
        // The first frame starts the door and begins the trigger pair; the second moves the leaves
        // by the full share, 3 x 1/3 = 1.
        Frames(2, 1.0f / 3.0f);  // frame time x speed = 1: a jump to the goal
        EXPECT_NEAR((door.doorL->localPosition() - (Vector3(-1, 0, 0) + c.left)).Magnitude(), 0.0f, 1e-5f);
        // The right leaf takes the opposite offset. For X the leaves swap places, left from -1 to
        // 1 and right from 1 to -1; for Y the left one rises and the right one sinks.
        EXPECT_NEAR((door.doorR->localPosition() - (Vector3(1, 0, 0) - c.left)).Magnitude(), 0.0f, 1e-5f);
    }
}

TEST_F(DoorsTest, TheRotatingDoorSettlesOnItsAbsoluteGoals) {
    struct Case {
        DoorDoubleRotate::Direction type;
        Vector3 left;  // Euler goal of the left leaf when open
    };
    for (const Case& c : {Case{DoorDoubleRotate::Direction::X, Vector3(90, 0, 0)},
                          Case{DoorDoubleRotate::Direction::Y, Vector3(0, 90, 0)},
                          Case{DoorDoubleRotate::Direction::Z, Vector3(0, 0, 90)}}) {
        ResetWorld();
        DoorDoubleRotate& door = MakeDoor<DoorDoubleRotate>();
        door.directionType = c.type;
        // Set before the first frame. If the goal were added to this tilt, the Z case would end at
        // 120 degrees instead of 90.
        door.doorL->SetLocalRotation(Quaternion::Euler(0, 0, 30));  // goals are absolute
        Walker("A", Vector3::zero());
        // Each frame covers only part of the angle left, so the leaves close in on the goal
        // gradually; ten seconds brings them within the tolerance.
        RunFor(10.0f);
        EXPECT_TRUE(door.doorL->localRotation().ApproxEqual(Quaternion::Euler(c.left), 0.01f));
        EXPECT_TRUE(door.doorR->localRotation().ApproxEqual(Quaternion::Euler(-c.left), 0.01f));
    }
}

TEST_F(DoorsTest, ALongFrameJumpsTheLeavesToTheGoal) {
    DoorDoubleRotate& door = MakeDoor<DoorDoubleRotate>();
    door.openSmooth = 3;
    Walker("A", Vector3::zero());
    Frame(1.0f / 60.0f);  // the pair begins
    Frame(1.0f / 3.0f);   // frame time x rate = 1
    EXPECT_TRUE(door.doorL->localRotation().ApproxEqual(Quaternion::Euler(0, 90, 0), 1e-3f));
    EXPECT_TRUE(door.doorR->localRotation().ApproxEqual(Quaternion::Euler(0, -90, 0), 1e-3f));
}

TEST_F(DoorsTest, UnsetLeavesAndAMissingSoundAreSkippedQuietly) {
    DoorDoubleSlide& slide = MakeDoor<DoorDoubleSlide>();
    slide.doorL = nullptr;
    slide.object().GetComponent<engine::AudioSource>()->SetEnabled(false);
    // The leaf and the sound are both gone before the first frame, so the start and the enter
    // event have to cope without them.
    world->DestroyImmediate(slide.object().GetComponent<engine::AudioSource>());
    Walker("A", Vector3::zero());
    RunFor(1.0f);
    // The default direction is Y, where the right leaf's goal is y = -2. One second covers about
    // 87% of that, to roughly -1.7.
    EXPECT_LT(slide.doorR->localPosition().y, -1.0f) << "the right leaf slides down";
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
