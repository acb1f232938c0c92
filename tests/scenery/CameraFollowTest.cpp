// CameraFollow: which update moves the camera, and the chase, spectator and orbit modes with their edge
// cases (landing on the goal, turning while frozen, pitch and zoom limits, the orbit start-up angles).
#include "scenery/CameraFollow.h"

#include "SceneryTestSupport.h"
#include "engine/input/Input.h"

using engine::Key;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::CameraFollow;
using FollowMode = CameraFollow::FollowMode;
using UpdateMode = CameraFollow::UpdateMode;

namespace {

class CameraFollowTest : public kosmara::testing::SceneryTest {
protected:
    CameraFollowTest() { world->time().SetMaxDelta(1.0f); }

    // A camera at `at` following a target at `targetAt`; set-up runs in the first frame.
    CameraFollow& Follow(FollowMode mode, UpdateMode update, const Vector3& at, const Vector3& targetAt,
                         const Quaternion& rotation = Quaternion::identity()) {
        target = &Make("Target");
        target->transform().SetPosition(targetAt);
        SceneObject& cam = Make("Camera");
        cam.transform().SetPositionAndRotation(at, rotation);
        CameraFollow& f = cam.AddComponent<CameraFollow>();
        f.followMode = mode;
        f.updateMode = update;
        f.target = &target->transform();
        return f;
    }
    SceneObject* target = nullptr;
};

TEST_F(CameraFollowTest, DefaultsAreTheDocumentedOnes) {
    CameraFollow& f = MakeWith<CameraFollow>();
    EXPECT_EQ(f.updateMode, UpdateMode::FIXED_UPDATE);
    EXPECT_EQ(f.followMode, FollowMode::SPECTATOR);
    EXPECT_EQ(f.distance, 60.0f);
    EXPECT_EQ(f.chaseHeight, 15.0f);
    EXPECT_EQ(f.followDamping, 0.3f);
    EXPECT_EQ(f.lookAtDamping, 4.0f);
    EXPECT_EQ(f.freezeKey, Key::None);
    EXPECT_EQ(f.orbitDistance, 50.0f);
    EXPECT_EQ(f.orbitSpeed, engine::Vector2(70, 70));
    EXPECT_EQ(f.orbitDistanceMin, 20.0f);
    EXPECT_EQ(f.orbitDistanceMax, 200.0f);
}

// Spectator far beyond `distance` moves a fraction dt * followDamping of the way each call, so the
// distance covered tells how many calls ran and with which dt.
TEST_F(CameraFollowTest, ExactlyOneOfTheThreeUpdatesMovesTheCamera) {
    world->time().SetFixedDelta(0.1f);
    struct Case {
        UpdateMode mode;
        float frame;
        float expectedFraction;  // of the way to the target after the second frame
    };
    // FIXED_UPDATE: a 0.05 s frame runs no physics step, a 0.15 s one runs one step of 0.1 s.
    const Case cases[] = {{UpdateMode::FIXED_UPDATE, 0.05f, 0.0f},
                          {UpdateMode::FIXED_UPDATE, 0.15f, 0.1f * 0.3f},
                          {UpdateMode::UPDATE, 0.05f, 0.05f * 0.3f},
                          {UpdateMode::LATE_UPDATE, 0.05f, 0.05f * 0.3f}};
    for (const Case& c : cases) {
        ResetWorld();
        world->time().SetMaxDelta(1.0f);
        world->time().SetFixedDelta(0.1f);
        CameraFollow& f = Follow(FollowMode::SPECTATOR, c.mode, Vector3::zero(), Vector3(0, 0, 1000));
        Frame(0.01f);  // set-up; a first short frame runs no physics step
        f.transform().SetPosition(Vector3::zero());
        Frame(c.frame);
        EXPECT_NEAR(f.transform().position().z, 1000.0f * c.expectedFraction, 1e-2f)
            << static_cast<int>(c.mode) << " " << c.frame;
    }
}

TEST_F(CameraFollowTest, ChaseLandsOnTheGoalWhenTheStepReachesIt) {
    const Quaternion targetTurn = Quaternion::Euler(0, 90, 0);
    CameraFollow& f = Follow(FollowMode::CHASE, UpdateMode::UPDATE, Vector3(0, 0, -500), Vector3(10, 0, 0));
    target->transform().SetRotation(targetTurn);
    Frame(0.5f);  // 0.5 * 0.3 * 10 >= 1; 0.5 * 4 >= 1
    // Behind the target along its own forward (+x after the turn), above it along its up.
    EXPECT_TRUE(Near(f.transform().position(), Vector3(10 - 60, 15, 0)));
    // The target's own rotation, not a look at it.
    EXPECT_TRUE(f.transform().rotation().ApproxEqual(targetTurn, 1e-2f));
}

TEST_F(CameraFollowTest, ChaseMovesAFractionOfTenTimesTheDampingAndTurnsByTheLookAtDamping) {
    CameraFollow& f = Follow(FollowMode::CHASE, UpdateMode::UPDATE, Vector3(0, 15, -60), Vector3::zero());
    target->transform().SetPositionAndRotation(Vector3(0, 0, 100), Quaternion::Euler(0, 90, 0));
    Frame(0.1f);
    // Goal (-60, 15, 100), from (0, 15, -60): 0.1 * 0.3 * 10 = 0.3 of the way.
    EXPECT_TRUE(Near(f.transform().position(), Vector3(-18, 15, -12)));
    EXPECT_TRUE(f.transform().rotation().ApproxEqual(
        Quaternion::Lerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.4f), 1e-2f));
}

TEST_F(CameraFollowTest, SpectatorWithinDistanceOnlyTurnsAndBeyondItClosesInOnTheTarget) {
    CameraFollow& near =
        Follow(FollowMode::SPECTATOR, UpdateMode::UPDATE, Vector3::zero(), Vector3(30, 0, 30));
    Frame(0.25f);  // lookAtDamping 4: a full turn in one call
    EXPECT_EQ(near.transform().position(), Vector3::zero());
    EXPECT_TRUE(near.transform().rotation().ApproxEqual(Quaternion::Euler(0, 45, 0), 1e-2f));

    ResetWorld();
    world->time().SetMaxDelta(1.0f);
    CameraFollow& far =
        Follow(FollowMode::SPECTATOR, UpdateMode::UPDATE, Vector3::zero(), Vector3(0, 0, 100));
    Frame(0.5f);
    // Toward the target's position itself, by 0.5 * 0.3 of the way (factor 1, not 10).
    EXPECT_TRUE(Near(far.transform().position(), Vector3(0, 0, 15)));
}

TEST_F(CameraFollowTest, AHeldFreezeKeyStopsEveryModeButTheSpectatorStillTurns) {
    for (FollowMode mode : {FollowMode::CHASE, FollowMode::SPECTATOR, FollowMode::ORBIT}) {
        ResetWorld();
        world->time().SetMaxDelta(1.0f);
        CameraFollow& f = Follow(mode, UpdateMode::UPDATE, Vector3::zero(), Vector3(100, 0, 100));
        f.freezeKey = Key::F;
        world->input().PressKey(Key::F);
        world->input().SetAxis("Mouse X", 1);
        Frame(0.25f);
        EXPECT_EQ(f.transform().position(), Vector3::zero()) << static_cast<int>(mode);
        const bool turned = !f.transform().rotation().ApproxEqual(Quaternion::identity(), 1e-2f);
        EXPECT_EQ(turned, mode == FollowMode::SPECTATOR) << static_cast<int>(mode);
        world->input().ReleaseKey(Key::F);
        Frame(0.25f);
        EXPECT_NE(f.transform().position(), Vector3::zero()) << static_cast<int>(mode);
    }
}

TEST_F(CameraFollowTest, OrbitStartingPitchedUpTenDegreesReads350AndIsClampedTo80) {
    CameraFollow& f = Follow(FollowMode::ORBIT, UpdateMode::UPDATE, Vector3(0, 0, -50), Vector3(5, 0, 0),
                             Quaternion::Euler(-10, 30, 0));
    world->input().SetAxis("Mouse X", 0);
    world->input().SetAxis("Mouse Y", 0);
    world->input().SetAxis("Mouse ScrollWheel", 0);
    Frame();
    EXPECT_NEAR(f.orbitPosition().x, 30.0f, 1e-3f);
    EXPECT_NEAR(f.orbitPosition().y, 80.0f, 1e-3f);
    const Quaternion r = Quaternion::Euler(80, 30, 0);
    EXPECT_TRUE(f.transform().rotation().ApproxEqual(r, 1e-2f));
    EXPECT_TRUE(Near(f.transform().position(), r * Vector3(0, 0, -50) + Vector3(5, 0, 0), 1e-2f));
    EXPECT_GT(f.transform().position().y, 45.0f);  // swung up, looking down on the target
}

TEST_F(CameraFollowTest, OrbitTurnsByMouseWithDistanceAsYawFactorAndClampsPitchAndZoom) {
    CameraFollow& f = Follow(FollowMode::ORBIT, UpdateMode::UPDATE, Vector3::zero(), Vector3::zero());
    f.orbitDistance = 100;  // not the yaw factor
    world->input().SetAxis("Mouse X", 1);
    world->input().SetAxis("Mouse Y", -1);
    world->input().SetAxis("Mouse ScrollWheel", 0);
    Frame();
    EXPECT_NEAR(f.orbitPosition().x, 70 * 60 * 0.002f, 1e-4f);  // 8.4 degrees per call
    EXPECT_NEAR(f.orbitPosition().y, 14.0f, 1e-4f);             // -1 * 70 * -0.2
    world->input().SetAxis("Mouse Y", -100);
    Frame();
    EXPECT_NEAR(f.orbitPosition().y, 80.0f, 1e-4f);
    world->input().SetAxis("Mouse Y", 100);
    Frame();
    EXPECT_NEAR(f.orbitPosition().y, -80.0f, 1e-4f);
    world->input().SetAxis("Mouse ScrollWheel", -10);
    Frame();
    EXPECT_EQ(f.orbitDistance, 200.0f);
    world->input().SetAxis("Mouse ScrollWheel", 10);
    Frame();
    EXPECT_EQ(f.orbitDistance, 20.0f);
    world->input().SetAxis("Mouse ScrollWheel", 0.05f);
    f.orbitDistance = 50;
    Frame();
    EXPECT_NEAR(f.orbitDistance, 40.0f, 1e-4f);
    EXPECT_NEAR((f.transform().position() - target->transform().position()).Magnitude(), 40.0f, 1e-3f);
}

TEST_F(CameraFollowTest, SwitchingToOrbitLaterStartsFromZeroAngles) {
    CameraFollow& f = Follow(FollowMode::SPECTATOR, UpdateMode::UPDATE, Vector3(0, 0, -50), Vector3::zero(),
                             Quaternion::Euler(20, 40, 0));
    Frame();
    f.followMode = FollowMode::ORBIT;
    world->input().SetAxis("Mouse X", 0);
    world->input().SetAxis("Mouse Y", 0);
    world->input().SetAxis("Mouse ScrollWheel", 0);
    Frame();
    EXPECT_EQ(f.orbitPosition(), engine::Vector2(0, 0));
    EXPECT_TRUE(Near(f.transform().position(), Vector3(0, 0, -50)));
}

TEST_F(CameraFollowTest, WithoutATargetNothingMoves) {
    CameraFollow& f = Follow(FollowMode::CHASE, UpdateMode::UPDATE, Vector3(1, 2, 3), Vector3::zero(),
                             Quaternion::Euler(0, 10, 0));
    f.target = nullptr;
    Frames(3, 0.5f);
    EXPECT_EQ(f.transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(f.transform().rotation().ApproxEqual(Quaternion::Euler(0, 10, 0)));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
