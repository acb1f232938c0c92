// Contact and trigger calls: each pair begins and ends exactly once, on both sides; what a contact
// reports; disabling and destroying colliders mid-contact; IgnoreCollision; which objects are called.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using kosmara::testing::PhysicsRecorder;
using kosmara::testing::PhysicsTest;
using Strings = std::vector<std::string>;

namespace {

class ContactTest : public PhysicsTest {
protected:
    // A ground slab whose top is y = 0, and a ball of radius 0.5 above it.
    void GroundAndBall(float height = 2.0f) {
        ground = &Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        groundRec = &Recorder(ground->object(), "G");
        ball = &Sphere("Ball", Vector3(0, height, 0));
        ballBody = &ball->object().AddComponent<RigidBody>();
        ballRec = &Recorder(ball->object(), "B");
    }
    // Steps until something is recorded (at most `limit` steps); returns the steps taken.
    int StepUntilCalled(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (!PhysicsRecorder::Record().empty()) return i;
        }
        return limit;
    }

    BoxCollider* ground = nullptr;
    SphereCollider* ball = nullptr;
    RigidBody* ballBody = nullptr;
    PhysicsRecorder* groundRec = nullptr;
    PhysicsRecorder* ballRec = nullptr;
};

TEST_F(ContactTest, LandingBeginsOnceAndLiftingOffEndsOnce) {
    GroundAndBall();
    StepUntilCalled();
    EXPECT_EQ(Take(), (Strings{"G:OnContactBegin:Ball", "B:OnContactBegin:Ground"}));
    Step(150);  // rolling still, then asleep: still in contact, no more calls
    EXPECT_EQ(Take(), Strings{});
    EXPECT_TRUE(ballBody->IsSleeping());
    ballBody->transform().SetPosition(Vector3(0, 10, 0));
    Step();
    EXPECT_EQ(Take(), (Strings{"G:OnContactEnd:Ball", "B:OnContactEnd:Ground"}));
    Step(10);
    EXPECT_EQ(Take(), Strings{});
}

// Moved bodies get their broadphase boxes from the step, which refreshes awake bodies only: one put to
// sleep after its move still meets what comes at its new place.
TEST_F(ContactTest, ABodyMovedAndPutToSleepIsMetAtItsNewPlace) {
    BoxCollider& crate = Box("Crate", Vector3(0, 0, 0));
    RigidBody& crateBody = Floating(crate.object());
    Recorder(crate.object(), "C");
    SphereCollider& ball = Sphere("Ball", Vector3(0, 50, -5));
    Floating(ball.object()).SetVelocity(Vector3(0, 0, 10));
    Recorder(ball.object(), "B");
    Step();
    crateBody.SetPosition(Vector3(0, 50, 0));
    crateBody.Sleep();
    EXPECT_LT(StepUntilCalled(60), 60);
    EXPECT_EQ(Take(), (Strings{"C:OnContactBegin:Ball", "B:OnContactBegin:Crate"}));
}

TEST_F(ContactTest, ContactReportsPointNormalAndImpactVelocity) {
    GroundAndBall(1.0f);
    ballBody->SetVelocity(Vector3(0, -5, 0));
    StepUntilCalled();
    ASSERT_EQ(ballRec->contacts.size(), 1u);
    const Contact& onBall = ballRec->contacts[0];
    EXPECT_EQ(onBall.collider.get(), ball);
    EXPECT_EQ(onBall.otherCollider.get(), ground);
    EXPECT_EQ(onBall.otherObject.get(), &ground->object());
    EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f) << "from the ground toward the ball";
    EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);  // where the ball was found, a little into the ground
    EXPECT_NEAR(onBall.point.x, 0.0f, 1e-3f);
    // The ground as seen from the falling ball comes up at the impact speed.
    EXPECT_GT(onBall.relativeVelocity.y, 5.0f);
    ASSERT_EQ(groundRec->contacts.size(), 1u);
    const Contact& onGround = groundRec->contacts[0];
    EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-5f);
    EXPECT_EQ(onGround.otherObject.get(), &ball->object());
}

TEST_F(ContactTest, TwoEnterATriggerAndOneLeaves) {
    BoxCollider& zone = Box("Zone", Vector3::zero(), Vector3(4, 4, 4));
    zone.isTrigger = true;
    Recorder(zone.object(), "Z");
    SphereCollider& a = Sphere("A", Vector3(-10, 0, 0));
    SphereCollider& b = Sphere("B", Vector3(10, 0, 0));
    Floating(a.object());
    Floating(b.object());
    Recorder(a.object(), "A");
    Recorder(b.object(), "B");
    Step();
    EXPECT_EQ(Take(), Strings{});
    a.transform().SetPosition(Vector3(-1, 0, 0));
    b.transform().SetPosition(Vector3(1, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Strings{"Z:OnTriggerBegin:A", "A:OnTriggerBegin:Zone", "Z:OnTriggerBegin:B",
                               "B:OnTriggerBegin:Zone"}));
    Step(5);
    EXPECT_EQ(Take(), Strings{});
    a.transform().SetPosition(Vector3(-10, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Strings{"Z:OnTriggerEnd:A", "A:OnTriggerEnd:Zone"}));
    Step(5);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ContactTest, TriggersFollowTheirBodyAndNeedOneSideWithABody) {
    // A trigger on a moving body sweeps over a static box and a static trigger; the static trigger and the
    // box overlap each other too, but with no body on either side that pair never calls.
    SceneObject& probe = At("Probe", Vector3(-10, 0, 0));
    probe.AddComponent<SphereCollider>().isTrigger = true;
    RigidBody& rb = Floating(probe);
    Recorder(probe, "P");
    Box("Post", Vector3::zero());
    Box("StaticZone", Vector3(0, 0, 0.5f), Vector3(1, 1, 1)).isTrigger = true;
    rb.SetVelocity(Vector3(25, 0, 0));
    int begins = 0;
    for (int i = 0; i < 40; ++i) {
        Step();
        for (const std::string& e : Take())
            begins += e.find("OnTriggerBegin") != std::string::npos;
    }
    EXPECT_EQ(begins, 2) << "the probe with the post and with the static zone, once each";
    EXPECT_GT(probe.transform().position().x, 5.0f) << "a trigger is not stopped by what it overlaps";
}

TEST_F(ContactTest, DisablingAColliderEndsItsPairsAtOnce) {
    BoxCollider& zone = Box("Zone", Vector3::zero(), Vector3(4, 4, 4));
    zone.isTrigger = true;
    Recorder(zone.object(), "Z");
    SphereCollider& ballCollider = Sphere("Ball", Vector3::zero());
    Floating(ballCollider.object());
    Recorder(ballCollider.object(), "B");
    Step();
    EXPECT_EQ(Take(), (Strings{"Z:OnTriggerBegin:Ball", "B:OnTriggerBegin:Zone"}));
    ballCollider.SetEnabled(false);
    EXPECT_EQ(Take(), (Strings{"Z:OnTriggerEnd:Ball", "B:OnTriggerEnd:Zone"}));
    Step(3);
    EXPECT_EQ(Take(), Strings{});
    ballCollider.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Strings{"Z:OnTriggerBegin:Ball", "B:OnTriggerBegin:Zone"}));
    zone.object().SetActive(false);
    EXPECT_EQ(Take(), (Strings{"B:OnTriggerEnd:Zone"})) << "the zone's own behaviours are inactive now";
}

TEST_F(ContactTest, DestroyingAnObjectInContactEndsTheContact) {
    GroundAndBall(0.5f);
    StepUntilCalled();
    Take();
    world->Destroy(&ball->object());
    Step();  // takes effect at the end of this frame
    EXPECT_EQ(Take(), (Strings{"G:OnContactEnd:Ball"}));
    Step(5);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(physics().colliderCount(), 1);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ContactTest, DestroyingInsideTheBeginCall) {
    GroundAndBall(0.5f);
    // The ball's own call removes the ground at once: the ground never heard of the contact, so only the
    // ball (which saw the Begin) hears the End.
    ballRec->onCall = [this](PhysicsRecorder&, const std::string& hook) {
        if (hook == "OnContactBegin") world->DestroyImmediate(&ground->object());
    };
    StepUntilCalled();
    EXPECT_EQ(Take(), (Strings{"G:OnContactBegin:Ball", "B:OnContactBegin:Ground", "B:OnContactEnd:Ground"}));
    Step(3);
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ContactTest, DestroyingTheOtherSideBeforeItHeardTheBegin) {
    GroundAndBall(0.5f);
    // The ground hears first and removes the ball at once: the ball never gets the Begin, nor an End.
    groundRec->onCall = [this](PhysicsRecorder&, const std::string& hook) {
        if (hook == "OnContactBegin") world->DestroyImmediate(&ball->object());
    };
    StepUntilCalled();
    EXPECT_EQ(Take(), (Strings{"G:OnContactBegin:Ball", "G:OnContactEnd:Ball"}));
    Step(3);
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(ContactTest, CallsReachTheBodysObjectAsWellAsThePartsObject) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    SceneObject& ship = At("Ship", Vector3(0, 2, 0));
    ship.AddComponent<RigidBody>();
    Recorder(ship, "Ship");
    SceneObject& skid = At("Skid", Vector3(0, 1.5f, 0), &ship);
    skid.AddComponent<BoxCollider>().size = Vector3(2, 0.2f, 2);
    Recorder(skid, "Skid");
    StepUntilCalled();
    EXPECT_EQ(Take(), (Strings{"Skid:OnContactBegin:Ground", "Ship:OnContactBegin:Ground"}));
}

TEST_F(ContactTest, ABodyOfSeveralPartsNamesThePartThatTouched) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    SceneObject& ship = At("Ship", Vector3(0, 2, 0));
    ship.AddComponent<RigidBody>();
    Recorder(ship, "Ship");
    // The second part hangs lower, so it lands first.
    SceneObject& left = At("Left", Vector3(-3, 1.5f, 0), &ship);
    left.AddComponent<BoxCollider>().size = Vector3(1, 0.2f, 1);
    Recorder(left, "Left");
    SceneObject& right = At("Right", Vector3(3, 1.0f, 0), &ship);
    right.AddComponent<BoxCollider>().size = Vector3(1, 0.2f, 1);
    Recorder(right, "Right");
    StepUntilCalled();
    EXPECT_EQ(Take(), (Strings{"Right:OnContactBegin:Ground", "Ship:OnContactBegin:Ground"}));
}

TEST_F(ContactTest, IgnoreCollisionLetsAProjectileThroughItsOwnersHierarchy) {
    // The owner: a body with a hull on its root and a wing on a child.
    SceneObject& ship = At("Ship", Vector3::zero());
    ship.AddComponent<BoxCollider>().size = Vector3(2, 2, 6);
    RigidBody& shipBody = Floating(ship, 100.0f);
    SceneObject& wing = At("Wing", Vector3(3, 0, 0), &ship);
    wing.AddComponent<BoxCollider>().size = Vector3(4, 0.5f, 2);
    Recorder(ship, "Ship");
    Box("Target", Vector3(12, 0, 0), Vector3(2, 2, 2));
    // The shot starts inside the hull and flies out along the wing.
    SphereCollider& shot = Sphere("Shot", Vector3(0, 0, 0), 0.2f);
    RigidBody& shotBody = Floating(shot.object(), 0.1f);
    Recorder(shot.object(), "Shot");
    for (Collider* c : ship.GetComponentsInChildren<Collider>())
        physics().IgnoreCollision(shot, *c);
    EXPECT_TRUE(physics().GetIgnoreCollision(*ship.GetComponent<Collider>(), shot));
    shotBody.SetVelocity(Vector3(20, 0, 0));
    Strings all;
    for (int i = 0; i < 40; ++i) {
        Step();
        for (const std::string& e : Take())
            all.push_back(e);
    }
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0], "Shot:OnContactBegin:Target");
    for (const std::string& e : all)
        EXPECT_EQ(e.find("Ship"), std::string::npos) << e;
    EXPECT_LT(shipBody.velocity().Magnitude(), 1e-6f) << "the owner was never pushed";
}

TEST_F(ContactTest, IgnoringAPairInContactEndsItAndUnignoringBringsItBack) {
    GroundAndBall(0.5f);
    StepUntilCalled();
    Take();
    physics().IgnoreCollision(*ground, *ball);
    Step();
    EXPECT_EQ(Take(), (Strings{"G:OnContactEnd:Ball", "B:OnContactEnd:Ground"}));
    Step(20);
    EXPECT_LT(ball->transform().position().y, 0.0f) << "falls through the ground";
    physics().IgnoreCollision(*ground, *ball, false);
    EXPECT_FALSE(physics().GetIgnoreCollision(*ground, *ball));
    ballBody->transform().SetPosition(Vector3(0, 0.45f, 0));
    Step();
    EXPECT_EQ(Take(), (Strings{"G:OnContactBegin:Ball", "B:OnContactBegin:Ground"}));
}

TEST_F(ContactTest, TurningIntoATriggerSwitchesTheKindOfPair) {
    GroundAndBall(0.5f);
    StepUntilCalled();
    Take();
    ground->isTrigger = true;
    Step();
    EXPECT_EQ(Take(), (Strings{"G:OnContactEnd:Ball", "B:OnContactEnd:Ground", "G:OnTriggerBegin:Ball",
                               "B:OnTriggerBegin:Ground"}));
}

}  // namespace
