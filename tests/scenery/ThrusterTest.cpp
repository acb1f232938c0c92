// Thruster: the set-up of sound, body, light and flame (with its three errors), the sound ramp, light
// from the particle count, the emission switch and the force in the physics step.
#include "scenery/Thruster.h"

#include "SceneryTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::Thruster;

namespace {

class ThrusterTest : public kosmara::testing::SceneryTest {
protected:
    // A ship of mass 2 without gravity and drag, with a full thruster as a direct child at `offset`.
    Thruster& Ship(const Vector3& offset = Vector3::zero(), const Quaternion& turn = Quaternion::identity()) {
        ship = &Make("Ship");
        ship->transform().SetRotation(turn);
        body = &ship->AddComponent<engine::RigidBody>();
        body->mass = 2;
        body->useGravity = false;
        body->angularDrag = 0;
        ship->AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        SceneObject& nozzle = Make("Thruster", ship);
        nozzle.transform().SetLocalPosition(offset);
        light = &nozzle.AddComponent<engine::Light>();
        light->intensity = 7;
        flame = &nozzle.AddComponent<engine::ParticleSystem>();
        flame->emission.enabled = false;
        flame->startLifetime = 100;
        audio = &nozzle.AddComponent<engine::AudioSource>();
        audio->SetClip(&world->CreateAsset<engine::AudioClip>("Engine", 2.0f));
        audio->SetVolume(0.3f);
        return nozzle.AddComponent<Thruster>();
    }
    SceneObject* ship = nullptr;
    engine::RigidBody* body = nullptr;
    engine::Light* light = nullptr;
    engine::ParticleSystem* flame = nullptr;
    engine::AudioSource* audio = nullptr;
};

TEST_F(ThrusterTest, SetUpLeavesTheSoundPlayingLoopedAndMutedAtFullVolume) {
    Thruster& t = Ship();
    EXPECT_EQ(t.thrusterForce, 10000.0f);
    EXPECT_FALSE(t.addForceAtPosition);
    EXPECT_EQ(t.soundEffectVolume, 1.0f);
    Frame();
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_TRUE(audio->loop());
    EXPECT_TRUE(audio->mute());
    // Stopped from the start: the fade-out begins at the set-up volume.
    EXPECT_NEAR(audio->volume(), 1.0f - 5.0f / 60.0f, 1e-5f);
    EXPECT_EQ(Errors(), 0) << LogText();

    ResetWorld();
    Thruster& again = Ship();
    again.StartThruster();
    Frame();
    // The first start unmutes at full volume.
    EXPECT_FALSE(audio->mute());
    EXPECT_EQ(audio->volume(), 1.0f);
}

TEST_F(ThrusterTest, StoppedTheSoundFadesOutAndMutesThenComesBackAtFiveUnitsPerSecond) {
    Thruster& t = Ship();
    t.StartThruster();
    Frames(3);
    t.StopThruster();
    Frames(6);  // 0.1 s
    EXPECT_NEAR(audio->volume(), 0.5f, 1e-4f);
    EXPECT_FALSE(audio->mute());
    Frames(6);  // 0.2 s: at or below 0.01
    EXPECT_LE(audio->volume(), 0.01f);
    Frame();  // the next frame mutes it
    EXPECT_TRUE(audio->mute());
    const float low = audio->volume();
    Frames(5);
    EXPECT_TRUE(audio->mute());
    EXPECT_EQ(audio->volume(), low);
    t.StartThruster();
    Frame();
    EXPECT_FALSE(audio->mute());
    EXPECT_NEAR(audio->volume(), low + 5.0f / 60.0f, 1e-5f);
    Frames(11);
    EXPECT_EQ(audio->volume(), 1.0f);
}

TEST_F(ThrusterTest, TheLightIsTheParticleCountIntegerDividedByTwenty) {
    Ship();
    Frame();
    struct Case {
        int particles;
        float intensity;
    };
    for (const Case& c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{39, 1}, Case{45, 2}}) {
        flame->Clear();
        flame->Emit(c.particles);
        Frame();
        EXPECT_EQ(light->intensity, c.intensity) << c.particles;
    }
}

TEST_F(ThrusterTest, EmissionIsOnExactlyWhileActive) {
    Thruster& t = Ship();
    Frame();
    EXPECT_FALSE(flame->emission.enabled);
    t.StartThruster();
    Frame();
    EXPECT_TRUE(flame->emission.enabled);
    Frames(30);
    const int burning = flame->particleCount();
    EXPECT_GT(burning, 0);
    t.StopThruster();
    Frame();
    EXPECT_FALSE(flame->emission.enabled);
    EXPECT_GT(flame->particleCount(), 0);  // what was emitted lives out its time
}

TEST_F(ThrusterTest, StartedAndStoppedBeforeAPhysicsStepPushesNothing) {
    Thruster& t = Ship();
    Frame();
    t.StartThruster();
    t.StopThruster();
    Frames(10);
    EXPECT_EQ(body->velocity(), Vector3::zero());
}

TEST_F(ThrusterTest, WithoutPositionTheForcePushesAlongTheBodysForwardThroughItsCentre) {
    Thruster& t = Ship(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0));
    t.thrusterForce = 10;
    Frame();
    t.StartThruster();
    const float start = world->time().now();
    RunFor(1.0f);
    const float pushed = world->time().now() - start;
    // 10 N on 2 kg along the ship's forward (+x after the turn); no turn although the nozzle is off-centre.
    EXPECT_TRUE(Near(body->velocity(), Vector3(5 * pushed, 0, 0), 0.15f));
    EXPECT_TRUE(Near(body->angularVelocity(), Vector3::zero(), 1e-4f));
}

TEST_F(ThrusterTest, AtPositionAnOffCentreThrusterBothPushesAndTurnsTheBody) {
    Thruster& t = Ship(Vector3(1, 0, 0));
    t.thrusterForce = 10;
    t.addForceAtPosition = true;
    Frame();
    t.StartThruster();
    Frames(10);
    EXPECT_GT(body->velocity().y, 0.1f);  // along the thruster's up
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-3f);
    EXPECT_GT(body->angularVelocity().Magnitude(), 0.1f);
    // Up at +x of the centre rolls the ship about its forward axis.
    EXPECT_GT(std::fabs(body->angularVelocity().z), 0.1f);
}

TEST_F(ThrusterTest, EachMissingPartIsReportedOnceAndTheRestKeepsWorking) {
    SceneObject& loose = Make("LooseThruster");
    Thruster& t = loose.AddComponent<Thruster>();
    Frames(5);
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error,
                       "Thruster has no parent with rigidbody that it can apply the force to."));
    EXPECT_TRUE(
        LogHas(engine::LogLevel::Error,
               "Thruster prefab has lost its child light. Recreate the thruster using the original prefab."));
    EXPECT_TRUE(LogHas(engine::LogLevel::Error,
                       "Thruster has no particle system. Recreate the thruster using the original prefab."));
    t.StartThruster();
    Frames(5);
    EXPECT_EQ(Errors(), 3);

    // Without a particle system the light keeps its authored intensity.
    ResetWorld();
    Thruster& noFlame = Ship();
    world->DestroyImmediate(flame);
    noFlame.StartThruster();
    Frames(5);
    EXPECT_EQ(light->intensity, 7.0f);
    EXPECT_EQ(Errors(), 1);
    EXPECT_NE(body->velocity(), Vector3::zero());
}

}  // namespace
