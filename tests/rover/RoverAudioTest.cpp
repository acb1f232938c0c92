// RoverAudio: engine pitch from the forward speed in the rover's own axes, held within 0.5 and 1.5.
#include "rover/RoverAudio.h"

#include "RoverWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

class RoverAudioTest : public kosmara::testing::RoverWorld {};

struct PitchCase {
    const char* name;
    Vector3 velocity;  // world
    float pitch;
};

class RoverAudioPitch : public RoverAudioTest, public ::testing::WithParamInterface<PitchCase> {};

// The rover hangs without wheels at height 10 and no ground is made, so nothing touches it; the
// velocity is set before the single step that works out the pitch.
TEST_P(RoverAudioPitch, PitchFollowsForwardSpeed) {
    const PitchCase c = GetParam();
    SceneObject& rover = Rover({0, 10, 0}, false);
    rover.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // forward is world +x
    auto& rb = *rover.GetComponent<engine::RigidBody>();
    rb.useGravity = false;
    auto& sound = rover.AddComponent<engine::AudioSource>();
    auto& audio = rover.AddComponent<RoverAudio>();
    audio.jetSound = sound;
    rb.SetVelocity(c.velocity);
    Step();
    EXPECT_NEAR(sound.pitch(), c.pitch, 1e-5f);
}

// With the rover facing +x, 10 and -10 along x both give 1.0, so reversing sounds like driving
// forward, while 20 along z is sideways and leaves the standing pitch of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoverAudioPitch,
    ::testing::Values(PitchCase{"Standing", {0, 0, 0}, 0.5f}, PitchCase{"Forward20Clamped", {20, 0, 0}, 1.5f},
                      PitchCase{"Forward10", {10, 0, 0}, 1.0f}, PitchCase{"Reverse10", {-10, 0, 0}, 1.0f},
                      PitchCase{"SidewaysOnly", {0, 0, 20}, 0.5f}),
    [](const ::testing::TestParamInfo<PitchCase>& i) { return std::string(i.param.name); });

// jetSound stays unset; reaching the check after two steps shows that the error does not stop the
// frames.
TEST_F(RoverAudioTest, WithoutASoundItReportsAndGoesOn) {
    SceneObject& rover = Rover({0, 10, 0}, false);
    rover.AddComponent<RoverAudio>();
    Step(2);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "RoverAudio.OnPhysicsStep"));
}

}  // namespace
