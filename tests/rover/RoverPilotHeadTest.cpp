// RoverPilotHead: smoothing of the mouse steps, the pitch and turn limits (applied before use), the
// turn going to the body or the head, rest orientations from the start, the cursor lock.
#include "rover/RoverPilotHead.h"

#include "RoverWorld.h"
#include "engine/input/Cursor.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class RoverPilotHeadTest : public kosmara::testing::RoverWorld {
protected:
    RoverPilotHead& Head(SceneObject* body = nullptr) {
        SceneObject& o = Make("Head");
        auto& h = o.AddComponent<RoverPilotHead>();
        if (body) h.characterBody = *body;
        return h;
    }
    // One frame with this raw mouse motion (0 clears it).
    void Mouse(float x, float y) {
        input().SetAxis("Mouse X", x);
        input().SetAxis("Mouse Y", y);
        Frame(kStep);
    }
    // The head's pitch in degrees, up positive.
    static float PitchUp(const RoverPilotHead& h) {
        return -Vector3::SignedAngle(Vector3::forward(), h.transform().localRotation() * Vector3::forward(),
                                     Vector3::right());
    }
};

struct SmoothCase {
    const char* name;
    float smoothing;
    std::vector<float> pitchPerFrame;  // after frames of raw Y (then X) 1, then 0, 0, ...
};

class RoverPilotHeadSmoothing : public RoverPilotHeadTest,
                                public ::testing::WithParamInterface<SmoothCase> {};

// Sensitivity 2: one frame of raw motion 1 asks for 2 degrees; smoothing 3 gives 2 at once, then two
// thirds of the last step each frame (6 in all); smoothing 1 gives all of it at once; smoothing 0
// never moves.
TEST_P(RoverPilotHeadSmoothing, OneFrameOfMotionSpreadsOverTheNextFrames) {
    const SmoothCase& c = GetParam();
    RoverPilotHead& h = Head();
    h.smoothing = {c.smoothing, c.smoothing};
    Mouse(0, 1);
    for (size_t i = 0; i < c.pitchPerFrame.size(); ++i) {
        if (i > 0) Mouse(0, 0);
        EXPECT_NEAR(h.mouseAbsolute().y, c.pitchPerFrame[i], 1e-4f) << "frame " << i;
        EXPECT_NEAR(PitchUp(h), c.pitchPerFrame[i], 1e-3f) << "frame " << i;
    }
    // The turn is smoothed the same way on its own axis.
    ResetWorld();
    RoverPilotHead& turn = Head();
    turn.smoothing = {c.smoothing, c.smoothing};
    Mouse(1, 0);
    for (size_t i = 0; i < c.pitchPerFrame.size(); ++i) {
        if (i > 0) Mouse(0, 0);
        EXPECT_NEAR(turn.mouseAbsolute().x, c.pitchPerFrame[i], 1e-4f) << "turn, frame " << i;
        EXPECT_NEAR(turn.mouseAbsolute().y, 0, 1e-6f) << "turn, frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoverPilotHeadSmoothing,
    ::testing::Values(SmoothCase{"None", 1, {2, 2, 2}},
                      SmoothCase{"Default", 3, {2, 2 + 4.0f / 3, 2 + 4.0f / 3 + 8.0f / 9}},
                      SmoothCase{"Zero", 0, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<SmoothCase>& i) { return std::string(i.param.name); });

TEST_F(RoverPilotHeadTest, DefaultSmoothingAddsUpToSixTimesTheMotion) {
    RoverPilotHead& h = Head();
    Mouse(0, 1);
    for (int i = 0; i < 60; ++i)
        Mouse(0, 0);
    EXPECT_NEAR(h.mouseAbsolute().y, 6, 1e-3f);
}

TEST_F(RoverPilotHeadTest, PitchStopsAtNinetyEitherWayTurningIsUnlimited) {
    RoverPilotHead& h = Head();
    h.smoothing = {1, 1};
    for (int i = 0; i < 20; ++i)
        Mouse(0, 10);
    EXPECT_EQ(h.mouseAbsolute().y, 90);
    EXPECT_NEAR(PitchUp(h), 90, 1e-2f);  // never past the limit, even in the pushing frames
    for (int i = 0; i < 40; ++i)
        Mouse(20, -10);
    EXPECT_EQ(h.mouseAbsolute().y, -90);
    EXPECT_EQ(h.mouseAbsolute().x, 1600);
    // A turn limit below 360 holds the turn too.
    h.clampInDegrees = {90, 180};
    Mouse(1, 0);
    EXPECT_EQ(h.mouseAbsolute().x, 45);
}

TEST_F(RoverPilotHeadTest, WithoutABodyTheHeadBothPitchesAndTurns) {
    RoverPilotHead& h = Head();
    h.smoothing = {1, 1};
    Mouse(15, 5);  // turn 30 right, pitch 10 up
    const Vector3 f = h.transform().localRotation() * Vector3::forward();
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3(f.x, 0, f.z), Vector3::up()), 30, 1e-3f);
    EXPECT_NEAR(std::asin(f.y) * engine::Mathf::Rad2Deg, 10, 1e-3f);
}

TEST_F(RoverPilotHeadTest, WithABodyTheBodyTurnsAboutWorldUpAndTheHeadOnlyPitches) {
    SceneObject& body = Make("Body");
    body.transform().SetLocalRotation(Quaternion::Euler(0, 40, 0));
    RoverPilotHead& h = Head(&body);
    h.transform().SetLocalRotation(Quaternion::Euler(10, 0, 0));
    h.smoothing = {1, 1};
    Mouse(10, 0);
    EXPECT_EQ(h.targetCharacterDirection, Vector2(0, 40));
    EXPECT_LT(Quaternion::Angle(body.transform().localRotation(), Quaternion::Euler(0, 60, 0)), 1e-3f);
    EXPECT_LT(Quaternion::Angle(h.transform().localRotation(), Quaternion::Euler(10, 0, 0)), 1e-3f);
}

TEST_F(RoverPilotHeadTest, RestOrientationsComeFromTheStartAndOtherTurnsAreOverwritten) {
    RoverPilotHead& h = Head();
    h.transform().SetLocalRotation(Quaternion::Euler(10, 20, 0));
    Mouse(0, 0);
    EXPECT_NEAR(h.targetDirection.x, 10, 1e-3f);
    EXPECT_NEAR(h.targetDirection.y, 20, 1e-3f);
    h.transform().SetLocalRotation(Quaternion::Euler(0, 90, 45));
    Mouse(0, 0);
    EXPECT_LT(Quaternion::Angle(h.transform().localRotation(), Quaternion::Euler(10, 20, 0)), 1e-3f);
}

TEST_F(RoverPilotHeadTest, LockCursorLocksItEveryFrame) {
    RoverPilotHead& h = Head();
    Mouse(0, 0);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::None);
    h.lockCursor = true;
    Mouse(0, 0);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::Locked);
    world->cursor().lockState = engine::CursorLockMode::None;
    Mouse(0, 0);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::Locked);
    EXPECT_TRUE(world->cursor().visible);
}

}  // namespace
