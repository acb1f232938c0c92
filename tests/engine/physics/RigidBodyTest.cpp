// Rigid bodies: what forces, torques, gravity, drag and the angular cap do over a step; poses between
// bodies and transforms; kinematic bodies; centre of mass; determinism.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PhysicsTestSupport.h"

using namespace engine;
using kosmara::testing::PhysicsTest;

namespace {

// Checks each component on its own with non-fatal EXPECTs, so one failure reports all the axes
// that are off. The tolerance is absolute; passing 0 demands exact equality, which tests below use
// for bodies that must not move at all.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f,
                const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

class RigidBodyTest : public PhysicsTest {
protected:
    // A 2 kg unit box away from everything, gravity off.
    RigidBody& Crate(const Vector3& at = Vector3::zero()) {
        // The collider goes on before the body. The returned reference points into an object the
        // world holds, so it is good only until that object is destroyed or the world is reset.
        SceneObject& o = At("Crate", at);
        o.AddComponent<BoxCollider>();
        return Floating(o, 2.0f);
    }
};

struct ModeCase {
    ForceMode mode;
    float expectedDeltaV;  // of a push of 10 on a 2 kg body over one 0.02 s step
};

// Joins the Crate() helper with GetParam(), so one test body serves all four force modes.
class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, VelocityChangeOverOneStep) {
    RigidBody& rb = Crate();
    rb.AddForce(Vector3(10, 0, 0), GetParam().mode);
    EXPECT_EQ(rb.velocity(), Vector3::zero()) << "a force acts at the step, not at the call";
    Step();
    ExpectNear(rb.velocity(), Vector3(GetParam().expectedDeltaV, 0, 0), 1e-5f);
    // The second step adds no force, so a push that was not cleared would show up as twice the
    // expected change.
    Step();  // gathered forces are cleared after the step they act in
    ExpectNear(rb.velocity(), Vector3(GetParam().expectedDeltaV, 0, 0), 1e-5f);
}

// The modes differ in whether mass and step length count: Force uses both (10 / 2 * 0.02 = 0.1),
// Acceleration only the step (0.2), Impulse only the mass (5) and VelocityChange neither (10).
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           ModeCase{ForceMode::Acceleration, 10.0f * 0.02f},
                                           ModeCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ModeCase{ForceMode::VelocityChange, 10.0f}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) -> std::string {
                             switch (info.param.mode) {
                                 case ForceMode::Force:
                                     return "Force";
                                 case ForceMode::Acceleration:
                                     return "Acceleration";
                                 case ForceMode::Impulse:
                                     return "Impulse";
                                 case ForceMode::VelocityChange:
                                     return "VelocityChange";
                             }
                             // Reached only by a mode without a case above; the index keeps the
                             // generated test name unique, as gtest requires.
                             return "Mode" + std::to_string(info.index);
                         });

TEST_F(RigidBodyTest, TorqueModesScaleWithInertiaOrNot) {
    // A 2 kg unit cube: inertia m (1 + 1) / 12 = 1/3 about each axis.
    struct Case {
        ForceMode mode;
        float expected;
    };
    // The inverse of the 1/3 inertia is the factor 3. A unit torque thus gives 0.06 rad/s as
    // Force, 0.02 as Acceleration, 3 as Impulse and 1 as VelocityChange, all below the default
    // angular cap of 7, which would otherwise hide the result.
    const Case cases[] = {{ForceMode::Force, 1.0f * 3.0f * 0.02f},
                          {ForceMode::Acceleration, 1.0f * 0.02f},
                          {ForceMode::Impulse, 1.0f * 3.0f},
                          {ForceMode::VelocityChange, 1.0f}};
    for (const Case& c : cases) {
        RigidBody& rb = Crate();
        rb.AddTorque(Vector3(0, 1, 0), c.mode);
        Step();
        ExpectNear(rb.angularVelocity(), Vector3(0, c.expected, 0), 2e-3f);
        // The next crate starts at the same spot, so this one must be gone at once or the two
        // would overlap and push each other. rb dangles from here on.
        world->DestroyImmediate(&rb.object());
    }
}

TEST_F(RigidBodyTest, ForcesAddUpWithinAStep) {
    RigidBody& rb = Crate();
    rb.AddForce(Vector3(10, 0, 0));
    rb.AddForce(Vector3(10, 0, 0));
    // Mixes modes in one step: the two forces sum to 20, giving 20 / 2 * 0.02 = 0.2 along x, while
    // the 4 along z goes in unscaled.
    rb.AddForce(Vector3(0, 0, 4), ForceMode::VelocityChange);
    Step();
    ExpectNear(rb.velocity(), Vector3(0.2f, 0, 4), 1e-5f);
}

TEST_F(RigidBodyTest, RelativeTorqueAboutLocalXTurnsAboutTheBodysOwnX) {
    RigidBody& rb = Crate();
    rb.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // own x is world -z
    // The three axes are copied before the body turns, to serve as the fixed reference for the
    // checks after the loop.
    const Vector3 ownX = rb.transform().right();
    const Vector3 forward0 = rb.transform().forward();
    const Vector3 up0 = rb.transform().up();
    for (int i = 0; i < 10; ++i) {
        // Applied again for every step because gathered torques last for one step only. Each adds
        // about 1 * 3 * 0.02 = 0.06 rad/s, so after ten steps the body has turned by roughly 0.06
        // rad, well clear of the 0.01 threshold below.
        rb.AddRelativeTorque(Vector3(1, 0, 0));
        Step();
    }
    // Were the torque taken in world space, the spin would be about world x, which is at right
    // angles to ownX here.
    ExpectNear(rb.angularVelocity().Normalized(), ownX);
    ExpectNear(rb.transform().right(), ownX);  // the axis it turns about stays put
    // A positive turn about x pitches the nose down, toward the old -up.
    EXPECT_GT(Vector3::Dot(rb.transform().forward(), -up0), 0.01f);
    EXPECT_NEAR(Vector3::Dot(rb.transform().forward(), ownX), 0.0f, 1e-4f);
    EXPECT_LT(Vector3::Dot(rb.transform().forward(), forward0), 1.0f);
}

TEST_F(RigidBodyTest, AngularSpeedIsCappedAfterEachStep) {
    RigidBody& rb = Crate();
    // The setter accepts a speed above the cap; the test expects the limit to hold once a step has
    // run.
    rb.SetAngularVelocity(Vector3(100, 0, 0));
    Step();
    EXPECT_NEAR(rb.angularVelocity().Magnitude(), 7.0f, 1e-4f) << "default maxAngularVelocity";
    ExpectNear(rb.angularVelocity().Normalized(), Vector3(1, 0, 0));
    rb.maxAngularVelocity = 3;
    // Added to the 7 rad/s about x this makes a vector about 50 long, pointing mostly along z. The
    // cap works on its length, so only the magnitude is checked.
    rb.AddTorque(Vector3(0, 0, 50), ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(rb.angularVelocity().Magnitude(), 3.0f, 1e-4f);
    rb.maxAngularVelocity = 50;
    rb.SetAngularVelocity(Vector3(0, 20, 0));
    Step();
    EXPECT_NEAR(rb.angularVelocity().Magnitude(), 20.0f, 1e-3f) << "below the cap nothing changes";
}

TEST_F(RigidBodyTest, GravityDragAndTheirSwitches) {
    // The three crates stand 10 apart, so these unit boxes cannot touch and each shows one effect
    // alone.
    RigidBody& falling = Crate(Vector3(0, 0, 0));
    falling.useGravity = true;
    RigidBody& floating = Crate(Vector3(10, 0, 0));
    RigidBody& dragged = Crate(Vector3(20, 0, 0));
    dragged.drag = 1;
    dragged.SetVelocity(Vector3(10, 0, 0));
    Step();
    ExpectNear(falling.velocity(), Vector3(0, -9.81f * 0.02f, 0), 1e-5f);
    ExpectNear(floating.velocity(), Vector3::zero(), 0);
    // Drag is a linear factor per step, 1 - drag * dt, giving 9.8. An exponential decay would give
    // about 9.802, and the tolerance is tight enough to tell the two apart.
    ExpectNear(dragged.velocity(), Vector3(10 * (1 - 0.02f), 0, 0), 1e-4f);
    // Gravity is changed between steps: the downward speed from the first step stays, and the
    // second adds only 5 * 0.02 = 0.1 along z.
    physics().gravity = Vector3(0, 0, 5);
    Step();
    ExpectNear(falling.velocity(), Vector3(0, -9.81f * 0.02f, 5 * 0.02f), 1e-5f);
}

TEST_F(RigidBodyTest, StepWritesThePoseToTheTransform) {
    RigidBody& rb = Crate(Vector3(1, 2, 3));
    rb.SetVelocity(Vector3(0, 0, 60));
    rb.SetAngularVelocity(Vector3(0, 1, 0));
    Step();
    ExpectNear(rb.transform().position(), Vector3(1, 2, 3 + 60 * 0.02f));
    // Angle is in degrees: 1 rad/s for 0.02 s is 0.02 rad, about 1.15 degrees.
    EXPECT_NEAR(Quaternion::Angle(rb.transform().rotation(), Quaternion::identity()), 0.02f * Mathf::Rad2Deg,
                1e-3f);
    EXPECT_EQ(rb.position(), rb.transform().position());
}

TEST_F(RigidBodyTest, WritingTheTransformMovesTheBody) {
    RigidBody& rb = Crate();
    rb.SetVelocity(Vector3(1, 0, 0));
    Step();
    rb.transform().SetPosition(Vector3(0, 50, 0));
    Step();
    // The x of 0.02 comes from the step after the write alone; the 0.02 gained in the first step
    // was overwritten.
    ExpectNear(rb.transform().position(), Vector3(0.02f, 50, 0), 1e-4f);
    ExpectNear(rb.velocity(), Vector3(1, 0, 0), 1e-4f, "a teleport keeps the velocity");
    // The parent moving carries a body on a child object along.
    SceneObject& parent = At("Parent", Vector3::zero());
    // The parent is still at the origin, unrotated, so the body's local and world positions agree
    // at this point. Moving the parent then shifts x from 0.02 to 100.02, and the next step brings
    // it to 100.04.
    rb.transform().SetParent(&parent.transform());
    parent.transform().SetPosition(Vector3(100, 0, 0));
    Step();
    ExpectNear(rb.transform().position(), Vector3(100.04f, 50, 0), 1e-3f);
}

TEST_F(RigidBodyTest, SetPositionAndRotationTeleport) {
    RigidBody& rb = Crate();
    rb.SetPosition(Vector3(5, 5, 5));
    rb.SetRotation(Quaternion::Euler(0, 45, 0));
    // Checked before any step: the setter shows in the transform straight away. The step that
    // follows must then leave the pose alone.
    ExpectNear(rb.transform().position(), Vector3(5, 5, 5));
    Step();
    ExpectNear(rb.position(), Vector3(5, 5, 5));
    EXPECT_NEAR(Quaternion::Angle(rb.rotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndPushes) {
    SceneObject& pusherObject = At("Pusher", Vector3(0, 0, 0));
    pusherObject.AddComponent<BoxCollider>();
    RigidBody& pusher = pusherObject.AddComponent<RigidBody>();
    pusher.isKinematic = true;
    // The crate's near face is at x = 1 and the pusher's front face at 0.5, so they start half a
    // unit apart and the first two steps involve no contact.
    RigidBody& crate = Crate(Vector3(1.5f, 0, 0));
    Step();
    ExpectNear(pusher.transform().position(), Vector3::zero(), 0, "no gravity, no motion of its own");
    pusher.SetVelocity(Vector3(5, 0, 0));
    Step();
    ExpectNear(pusher.transform().position(), Vector3::zero(), 0, "velocity writes are ignored");
    for (int i = 0; i < 20; ++i) {
        // Moves 0.05 per 0.02 s step, or 2.5 units a second. At the end the pusher's front face is
        // at 1.5, so a crate pushed clear has its centre near 2; the 1.9 below allows for slight
        // overlap.
        pusher.transform().SetPosition(Vector3(0.05f * (i + 1), 0, 0));
        Step();
    }
    ExpectNear(pusher.transform().position(), Vector3(1.0f, 0, 0), 1e-5f);
    EXPECT_GT(crate.transform().position().x, 1.9f) << "the crate got pushed out of the way";
    EXPECT_GT(crate.velocity().x, 0.5f);
}

TEST_F(RigidBodyTest, CentreOfMassComesFromTheColliders) {
    SceneObject& ship = At("Ship", Vector3::zero());
    // The body sits on the parent, which has no collider of its own; the mass properties come from
    // the two child boxes added afterwards and are read after a step.
    RigidBody& rb = Floating(ship, 3.0f);
    SceneObject& left = At("Left", Vector3(-1, 0, 0), &ship);
    left.AddComponent<BoxCollider>();
    SceneObject& right = At("Right", Vector3(2, 0, 0), &ship);
    right.AddComponent<BoxCollider>().size = Vector3(2, 1, 1);  // twice the volume
    Step();
    // Volume-weighted: (-1 * 1 + 2 * 2) / 3 = 1.
    ExpectNear(rb.centerOfMass(), Vector3(1, 0, 0));
    ExpectNear(rb.worldCenterOfMass(), Vector3(1, 0, 0));
    // A push through the centre of mass moves without turning; one off it also turns.
    rb.AddForceAtPosition(Vector3(0, 0, 30), Vector3(1, 0, 0), ForceMode::Impulse);
    // The impulse of 30 on 3 kg gives 10 along z. With no lever arm about the centre of mass at x
    // = 1, no spin may appear.
    Step();
    ExpectNear(rb.velocity(), Vector3(0, 0, 10));
    ExpectNear(rb.angularVelocity(), Vector3::zero());
    // Now the lever arm is 3 along x with the push along z, so the torque is about y. The check
    // takes the absolute value and leaves the sign of the turn open.
    rb.AddForceAtPosition(Vector3(0, 0, 30), Vector3(4, 0, 0), ForceMode::Impulse);
    Step();
    EXPECT_GT(std::fabs(rb.angularVelocity().y), 0.1f);
    // An explicit centre must outlast the next step and not be replaced by the one worked out from
    // the colliders.
    rb.SetCenterOfMass(Vector3(-1, 0, 0));
    Step();
    ExpectNear(rb.centerOfMass(), Vector3(-1, 0, 0));
}

TEST_F(RigidBodyTest, FrozenAxesDoNotMove) {
    RigidBody& rb = Crate();
    // The flags combine as bits. Gravity and the torque act on frozen axes and must have no effect
    // at all, while the push along x, left free, must still move the body.
    rb.constraints = kFreezePositionY | kFreezeRotation;
    rb.useGravity = true;
    rb.AddForce(Vector3(1, 0, 0), ForceMode::VelocityChange);
    rb.AddTorque(Vector3(1, 1, 1), ForceMode::VelocityChange);
    Step(5);
    EXPECT_EQ(rb.transform().position().y, 0.0f);
    EXPECT_GT(rb.transform().position().x, 0.0f);
    ExpectNear(rb.angularVelocity(), Vector3::zero(), 0);
}

TEST_F(RigidBodyTest, VelocitySetWhileInactiveIsKeptForActivation) {
    SceneObject& o = At("Late", Vector3::zero());
    // Deactivated before the components are added, so the body has not entered the simulation when
    // its velocity is set; the body count of 0 confirms it.
    o.SetActive(false);
    o.AddComponent<SphereCollider>();
    RigidBody& rb = Floating(o);
    rb.SetVelocity(Vector3(0, 0, 3));
    Step();
    EXPECT_EQ(physics().bodyCount(), 0);
    o.SetActive(true);
    Step();
    ExpectNear(rb.velocity(), Vector3(0, 0, 3));
    // One step at 3 units a second is 0.06. The step run while inactive must not count, or this
    // would be 0.12.
    ExpectNear(o.transform().position(), Vector3(0, 0, 0.06f));
}

TEST_F(RigidBodyTest, RestingBodyFallsAsleepAndWakesOnAForce) {
    // The slab is 1 thick and centred at -0.5, so its top is at y = 0 and the unit crate centred
    // at 0.5 starts resting on it.
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    SceneObject& o = At("Crate", Vector3(0, 0.5f, 0));
    o.AddComponent<BoxCollider>();
    RigidBody& rb = o.AddComponent<RigidBody>();
    // 200 steps are 4 s, time enough for the crate to settle and go to sleep.
    Step(200);
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
    rb.AddForce(Vector3(0, 10, 0), ForceMode::VelocityChange);
    Step();
    EXPECT_FALSE(rb.IsSleeping());
    // A single step at 10 less gravity's 0.196 lifts the crate by about 0.196, to near 0.7. A body
    // still asleep would have stayed at 0.5.
    EXPECT_GT(o.transform().position().y, 0.6f);
}

// The same scene twice, bit for bit.
TEST_F(RigidBodyTest, SameSceneAndSeedGiveTheSamePoses) {
    // Both runs must start from the same state and draw the random numbers in the same order. That
    // is why the world is reset first, and why adding a draw on one path only would break the
    // comparison.
    auto run = [this]() {
        ResetWorld();
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 30; ++i) {
            // Start heights run from 1.0 to 32.9 in steps of 1.1, so the bodies drop in one after
            // another and pile up, giving the solver many contacts whose order could matter.
            const Vector3 at(world->random().Range(-3.0f, 3.0f), 1.0f + i * 1.1f,
                             world->random().Range(-3.0f, 3.0f));
            SceneObject& o = At("B" + std::to_string(i), at);
            if (i % 3 == 0) {
                o.AddComponent<SphereCollider>();
            } else if (i % 3 == 1) {
                o.AddComponent<BoxCollider>();
            } else {
                // The capsules are i = 2, 5, 8 and so on, so i % 2 alternates between direction 0
                // and 1.
                o.AddComponent<CapsuleCollider>().direction = i % 2;
            }
            RigidBody& rb = o.AddComponent<RigidBody>();
            rb.SetAngularVelocity(world->random().InsideUnitSphere());
            bodies.push_back(&rb);
        }
        for (int f = 0; f < 150; ++f) {
            // Pushes one body a frame in turn, so over 150 frames each of the 30 gets five. A
            // frame is shorter than a step, so some pushes wait for the next frame's step.
            bodies[static_cast<size_t>(f % 30)]->AddForce(world->random().OnUnitSphere() * 50.0f);
            world->RunFrame(1.0f / 60.0f);
        }
        std::vector<float> poses;
        for (RigidBody* rb : bodies) {
            const Vector3 p = rb->transform().position();
            const Quaternion q = rb->transform().rotation();
            // Seven floats a body, position first, so index 1 of the result is the height of body
            // 0.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    // Fatal, because memcmp below reads the first run's length from both buffers.
    ASSERT_EQ(first.size(), second.size());
    // Compares bits rather than values, so even 0 and -0 count as different.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(first[1], -1.0f) << "the pile rests on the ground";
}

// Reads its object's pose in every physics step and contact call, to show what physics code sees.
class PoseReader : public Behaviour {
    KOSMARA_COMPONENT(PoseReader, Behaviour)
    std::vector<float> stepZ;  // transform z in each OnPhysicsStep
    // Meaningful only once contactStep is nonzero.
    float contactZ = 0;        // transform z in the first OnContactBegin
    size_t contactStep = 0;    // the step after it

protected:
    void OnPhysicsStep() override { stepZ.push_back(transform().position().z); }
    void OnContactBegin(const Contact&) override {
        // Zero doubles as "no contact yet". This works because OnPhysicsStep has already recorded
        // an entry when a contact is reported, so the size stored below is at least 1. That size
        // is also the index the next step's entry will get.
        if (contactStep) return;
        contactZ = transform().position().z;
        contactStep = stepZ.size();
    }
};

// Interpolation at 60 frames a second over 50 Hz steps: the step falls on five frames of six.
class InterpolationTest : public RigidBodyTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kSpeed = 60.0f;  // along z: 1.2 per step, 1 per frame
    RigidBody& Mover(RigidbodyInterpolation mode) {
        // Overrides the body's settings before its first step. Drag is zeroed so that the speed
        // stays constant and the distances per frame and per step are exact.
        RigidBody& rb = Crate();
        rb.interpolation = mode;
        rb.drag = 0;
        rb.SetVelocity(Vector3(0, 0, kSpeed));
        return rb;
    }
    // The transform's z at the end of each of `frames` frames.
    std::vector<float> Track(RigidBody& rb, int frames) {
        std::vector<float> z;
        for (int i = 0; i < frames; ++i) {
            // A frame of 1/60 s is shorter than a step of 1/50 s, so a frame runs one step or
            // none, depending on the time carried over.
            world->RunFrame(kFrame);
            z.push_back(rb.transform().position().z);
        }
        return z;
    }
};

TEST_F(InterpolationTest, WithoutItTheTransformStandsStillOnFramesWithoutAStep) {
    RigidBody& rb = Mover(RigidbodyInterpolation::None);
    const std::vector<float> z = Track(rb, 60);
    int still = 0;
    for (size_t i = 1; i < z.size(); ++i)
        still += z[i] == z[i - 1];
    // Frames 1, 7, 13 and so on up to 55 get no step, ten in all. The first has no earlier frame
    // to compare with, which leaves nine.
    EXPECT_EQ(still, 9) << "one frame in six gets no step";
}

TEST_F(InterpolationTest, TheTransformFollowsTheBodyOnEveryFrameOneStepBehind) {
    RigidBody& rb = Mover(RigidbodyInterpolation::Interpolate);
    const std::vector<float> z = Track(rb, 60);
    // Once two steps have run, the transform moves by the frame's share of the motion on every frame.
    for (size_t i = 3; i < z.size(); ++i)
        EXPECT_NEAR(z[i] - z[i - 1], kSpeed * kFrame, 1e-3f) << "frame " << i;
    // It shows the body a step behind: 1 s of time, 49 of its 50 steps.
    EXPECT_NEAR(z.back(), kSpeed * (1.0f - kStep), 1e-2f);
    // The body itself is where the simulation has it, so queries still meet it there.
    RaycastHit hit;
    // Tells the two poses apart: the body's box spans z 59.5 to 60.5, while a box at the shown
    // pose of 58.8 would end at 59.3. A ray at 59.6 can therefore hit only the simulated one.
    ASSERT_TRUE(physics().Raycast(Vector3(0, 10, kSpeed * 1.0f - 0.4f), Vector3(0, -1, 0), 20, hit));
    EXPECT_EQ(hit.rigidbody.get(), &rb);
}

TEST_F(InterpolationTest, PhysicsStepsAndContactsSeeTheSimulatedPose) {
    RigidBody& rb = Mover(RigidbodyInterpolation::Interpolate);
    PoseReader& reader = rb.object().AddComponent<PoseReader>();
    // The wall's near face is at z = 39.5, so the crate touches it with its centre at 39, around
    // the 33rd step. The checks on the first 30 readings thus see free motion.
    Box("Wall", Vector3(0, 0, 40), Vector3(10, 10, 1));
    Track(rb, 50);
    // Fatal, since the loop below indexes the readings. 50 frames last 0.83 s, enough for 41
    // steps.
    ASSERT_GE(reader.stepZ.size(), 40u);
    // Each step starts where the one before it ended, never at an in-between pose (until the wall).
    for (size_t i = 1; i < 30; ++i)
        EXPECT_NEAR(reader.stepZ[i] - reader.stepZ[i - 1], kSpeed * kStep, 1e-3f) << "step " << i;
    ASSERT_GT(reader.contactStep, 0u) << "the crate reaches the wall";
    // Contact must not come in the last step, because the final check reads the entry of the step
    // after it.
    ASSERT_LT(reader.contactStep, reader.stepZ.size());
    // The contact call saw the pose the step left, and the next step starts from that very pose.
    EXPECT_EQ(reader.stepZ[reader.contactStep], reader.contactZ);
}

TEST_F(InterpolationTest, WritingTheTransformStillTeleportsTheBody) {
    RigidBody& rb = Mover(RigidbodyInterpolation::Interpolate);
    Track(rb, 10);
    // Written between frames, when the transform holds an in-between pose and not the body's own.
    // The write must still be taken as a teleport and not be lost to the interpolation.
    rb.transform().SetPosition(Vector3(0, 50, 0));
    world->RunFrame(kFrame);
    EXPECT_NEAR(rb.transform().position().y, 50.0f, 1e-4f) << "not drawn back towards the old path";
    // The z was reset to 0 too, so at most two steps' travel, 2.4, is allowed. On the old path the
    // crate would already be near 9.
    EXPECT_LT(rb.transform().position().z, kSpeed * 2 * kStep + 1e-3f);
    const std::vector<float> z = Track(rb, 30);
    // Skips the first frames as in the test above, as the interpolation again needs two steps on
    // the new path before the motion is even.
    for (size_t i = 3; i < z.size(); ++i)
        EXPECT_NEAR(z[i] - z[i - 1], kSpeed * kFrame, 1e-3f) << "frame " << i;
    EXPECT_NEAR(rb.transform().position().y, 50.0f, 1e-4f);
}

TEST_F(InterpolationTest, AKinematicBodyKeepsItsOwnTransform) {
    RigidBody& rb = Crate();
    rb.isKinematic = true;
    rb.interpolation = RigidbodyInterpolation::Interpolate;
    // Twelve frames cover the six-frame pattern twice, including frames 1 and 7, which run no
    // step.
    for (int i = 1; i <= 12; ++i) {
        rb.MovePosition(Vector3(0, 0, static_cast<float>(i)));
        world->RunFrame(kFrame);
        // Exact equality: the transform shows the target in the same frame, with neither the
        // one-step lag nor the blending a dynamic body gets from this mode.
        EXPECT_EQ(rb.transform().position(), Vector3(0, 0, static_cast<float>(i))) << "frame " << i;
    }
}

}  // namespace
