// MouseLook: walking speeds with acceleration, damping and the limit, key precedence, the pitch limit
// applied after use, the turn to the body about its own up, the cursor.
#include "rover/MouseLook.h"

#include <cmath>

#include "RoverWorld.h"

using engine::Key;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

class MouseLookTest : public kosmara::testing::RoverWorld {
protected:
    MouseLook& Viewer() { return Make("Viewer").AddComponent<MouseLook>(); }
    void Mouse(float x, float y) {
        input().SetAxis("Mouse X", x);
        input().SetAxis("Mouse Y", y);
        Frame(kStep);
    }
    static float PitchUp(const MouseLook& m) {
        const Vector3 f = m.transform().localRotation() * Vector3::forward();
        return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    }
};

// Holding W with a 0.02 s step: each step adds 0.02 and damping keeps (1 - 0.2 * 0.02) of it, until
// the limit 5 * 0.02 = 0.1 per step (5 units per second) holds it, after about five steps.
TEST_F(MouseLookTest, HoldingForwardAcceleratesToTheSpeedLimit) {
    MouseLook& m = Viewer();
    input().PressKey(Key::W);
    float expected = 0;
    for (int i = 0; i < 8; ++i) {
        Step();
        expected = std::min((expected + 0.02f) * (1 - 0.2f * kStep), 0.1f);
        EXPECT_NEAR(m.stepZ(), expected, 1e-6f) << "step " << i;
    }
    EXPECT_FLOAT_EQ(m.stepZ(), 0.1f);
    const float z = m.transform().position().z;
    Step(50);
    EXPECT_NEAR(m.transform().position().z - z, 50 * 0.1f, 1e-4f);  // 5 units per second
    EXPECT_EQ(m.stepX(), 0);
}

TEST_F(MouseLookTest, ReleasedKeysLetTheStepDecayWithoutReversing) {
    MouseLook& m = Viewer();
    input().PressKey(Key::D);
    Step(10);
    input().ReleaseKey(Key::D);
    float last = m.stepX();
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_NEAR(m.stepX(), last * (1 - 0.2f * kStep), 1e-7f);
        EXPECT_GT(m.stepX(), 0);
        last = m.stepX();
    }
}

struct KeysCase {
    const char* name;
    std::vector<Key> held;
    float sx, sz;  // sign of the motion
};

class MouseLookKeys : public MouseLookTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MouseLookKeys, RightBeatsLeftAndBackBeatsForward) {
    const KeysCase& c = GetParam();
    MouseLook& m = Viewer();
    for (Key k : c.held)
        input().PressKey(k);
    Step(5);
    const Vector3 p = m.transform().position();
    EXPECT_EQ(p.x > 0 ? 1.0f : p.x < 0 ? -1.0f : 0.0f, c.sx);
    EXPECT_EQ(p.z > 0 ? 1.0f : p.z < 0 ? -1.0f : 0.0f, c.sz);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseLookKeys,
                         ::testing::Values(KeysCase{"ForwardAndBack", {Key::W, Key::S}, 0, -1},
                                           KeysCase{"LeftAndRight", {Key::A, Key::D}, 1, 0},
                                           KeysCase{"Left", {Key::A}, -1, 0},
                                           KeysCase{"ForwardLeft", {Key::W, Key::A}, -1, 1}),
                         [](const ::testing::TestParamInfo<KeysCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(MouseLookTest, WalkingIsInTheObjectsOwnAxesAndScale) {
    MouseLook& m = Viewer();
    m.fwdKey = Key::UpArrow;
    m.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    m.transform().SetLocalScale({2, 2, 2});
    input().PressKey(Key::UpArrow);
    Step();
    // The first frame's look keeps the rest rotation; one step of 0.02 * 0.996, doubled, along +x.
    EXPECT_NEAR(m.transform().position().x, 2 * 0.02f * (1 - 0.2f * kStep), 1e-6f);
    EXPECT_NEAR(m.transform().position().z, 0, 1e-6f);
}

// Smoothing 1, 20 degrees a frame up: the view goes past 90 by the frame's step while the mouse
// pushes, and sits at 90 once it stops.
TEST_F(MouseLookTest, PushingPastTheLimitOvershootsThenSettles) {
    MouseLook& m = Viewer();
    m.smoothing = {1, 1};
    const float expected[] = {20, 40, 60, 80, 100, 110, 110};
    for (float e : expected) {
        Mouse(0, 10);
        EXPECT_NEAR(PitchUp(m) > 89.9f ? 180 - PitchUp(m) : PitchUp(m), e > 90 ? 180 - e : e, 1e-2f);
    }
    EXPECT_EQ(m.mouseAbsolute().y, 90);
    Mouse(0, 0);
    EXPECT_NEAR(PitchUp(m), 90, 1e-2f);
}

TEST_F(MouseLookTest, TheBodyTurnsAboutItsOwnUp) {
    SceneObject& body = Make("Body");
    body.transform().SetLocalRotation(Quaternion::Euler(0, 30, 0));
    MouseLook& m = Viewer();
    m.characterBody = body;
    m.smoothing = {1, 1};
    Mouse(10, 0);
    EXPECT_LT(Quaternion::Angle(body.transform().localRotation(), Quaternion::Euler(0, 50, 0)), 1e-3f);
    EXPECT_LT(Quaternion::Angle(m.transform().localRotation(), Quaternion::identity()), 1e-3f);
}

// Tilted (a body on a slope), the body turns about its own tilted up, not the world's.
TEST_F(MouseLookTest, ATiltedBodyTurnsAboutItsOwnTiltedUp) {
    SceneObject& body = Make("Body");
    const Quaternion rest = Quaternion::Euler(20, 30, 0);
    body.transform().SetLocalRotation(rest);
    MouseLook& m = Viewer();
    m.characterBody = body;
    m.smoothing = {1, 1};
    Mouse(10, 0);  // 20 degrees
    const Quaternion expected = Quaternion::AngleAxis(20, rest * Vector3::up()) * rest;
    EXPECT_LT(Quaternion::Angle(body.transform().localRotation(), expected), 1e-2f);
    EXPECT_LT(Vector3::Distance(body.transform().up(), rest * Vector3::up()), 1e-4f) << "the tilt stays";
    Mouse(5, 0);  // 10 more, about the same axis
    EXPECT_LT(Quaternion::Angle(body.transform().localRotation(),
                                Quaternion::AngleAxis(30, rest * Vector3::up()) * rest),
              1e-2f);
}

TEST_F(MouseLookTest, HidesTheCursorAndAppliesItsLockModeEveryFrame) {
    MouseLook& m = Viewer();
    m.lockCursor = engine::CursorLockMode::Confined;
    EXPECT_TRUE(world->cursor().visible);
    Frame(kStep);
    EXPECT_FALSE(world->cursor().visible);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::Confined);
    world->cursor().lockState = engine::CursorLockMode::Locked;
    Frame(kStep);
    EXPECT_EQ(world->cursor().lockState, engine::CursorLockMode::Confined);
}

}  // namespace
