// Particle emission, ageing, stopping and clearing, start values and shapes, and the bulk get/set.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSimulation.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Steps particle systems through frames of a chosen length and checks counts, ages and positions
// afterwards. Tests of emission let the system run at its rate, while tests of single particles
// use Quiet and Emit so that the number of particles is known exactly. All returns a copied
// snapshot that stays comparable after further frames, whereas LiveParticles exposes the system's
// own storage. Most steps last 0.25 seconds, which binary floats hold exactly, so rates and
// lifetimes add up without rounding. Settings that must be in place when a system awakes are made
// while its object is inactive.
class ParticleSystemTest : public kosmara::testing::TestWorld {
protected:
    // A system that emits nothing by itself: particles come from Emit.
    ParticleSystem& Quiet(const std::string& name = "Particles") {
        auto& p = MakeWith<ParticleSystem>(name);
        // Only emission is switched off. The system keeps playing, so particles added with Emit
        // still move and age.
        p.emission.enabled = false;
        return p;
    }
    static std::vector<Particle> All(const ParticleSystem& p) {
        std::vector<Particle> out;
        p.GetParticles(out);
        return out;
    }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
    auto& p = MakeWith<ParticleSystem>();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(p.isEmitting());
    p.emission.rateOverTime = 8.0f;
    // Four steps of 0.25 s at 8 per second make 8 particles.
    Frames(4, 0.25f);
    EXPECT_EQ(p.particleCount(), 8);
    p.emission.rateOverTime = 60.0f;
    // Another second at 60 per second adds 60 to the 8 already alive. The sum holds only because
    // no particle reaches the end of its default lifetime during this test.
    Frames(60);  // one second in sixtieths
    EXPECT_EQ(p.particleCount(), 68);
    p.emission.enabled = false;
    Frames(10);
    EXPECT_EQ(p.particleCount(), 68);
    EXPECT_EQ(world->System<ParticleSimulation>().systemCount(), 1u);
}

TEST_F(ParticleSystemTest, NoPlayOnAwakeMeansNoEmission) {
    SceneObject& o = Make();
    // The object is switched off before the component is added, so playOnAwake can be cleared
    // before the system awakes.
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.playOnAwake = false;
    o.SetActive(true);
    Frames(10, 0.25f);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(p.particleCount(), 0);
    p.Play();
    // Half a second at the default rate gives 5.
    Frames(2, 0.25f);
    EXPECT_EQ(p.particleCount(), 5);  // 10 per second
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmissionAndEmit) {
    auto& p = MakeWith<ParticleSystem>();
    p.maxParticles = 5;
    p.emission.rateOverTime = 100.0f;
    // One second at this rate would make 100 particles, but emission stops at the cap. Emit then
    // finds no room and adds nothing.
    Frames(4, 0.25f);
    EXPECT_EQ(p.particleCount(), 5);
    p.Emit(3);
    EXPECT_EQ(p.particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesMoveByTheirVelocityAndDieWhenTheirLifetimeEnds) {
    auto& p = Quiet();
    p.startLifetime = 1.0f;
    p.startSpeed = 4.0f;
    p.shape.shapeType = ParticleSystemShapeType::Cone;
    p.shape.radius = 0.0f;
    p.shape.angle = 0.0f;  // straight along +z from the origin
    p.Emit(3);
    ASSERT_EQ(p.particleCount(), 3);
    EXPECT_EQ(All(p)[0].remainingLifetime, 1.0f);
    // After 0.75 s a particle has 0.25 s left and has travelled 4 * 0.75 = 3 along z.
    Frames(3, 0.25f);
    ASSERT_EQ(p.particleCount(), 3);
    const Particle q = All(p)[0];
    EXPECT_FLOAT_EQ(q.remainingLifetime, 0.25f);
    EXPECT_FLOAT_EQ(q.position.z, 3.0f);
    EXPECT_FLOAT_EQ(q.velocity.z, 4.0f);
    // The fourth step brings the remaining lifetime to exactly zero, and a particle at zero is
    // removed in that same step.
    Frame(0.25f);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopLetsParticlesAgeOutWhileClearRemovesThem) {
    auto& p = MakeWith<ParticleSystem>();
    p.startLifetime = 1.0f;
    p.emission.rateOverTime = 8.0f;
    // Each step adds two particles. A newborn is not aged in the step that creates it, so after
    // two steps the first pair is 0.25 s old and the second pair is new.
    Frames(2, 0.25f);
    ASSERT_EQ(p.particleCount(), 4);

    p.Stop();
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying());  // until the last particle is gone
    // Three more steps bring the first pair to 1.0 s, where it dies, and the second to 0.75 s. One
    // further step removes the rest.
    Frames(3, 0.25f);
    EXPECT_EQ(p.particleCount(), 2);  // the first two reached the end of their second
    Frame(0.25f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isStopped());

    p.Play();
    Frames(2, 0.25f);
    ASSERT_EQ(p.particleCount(), 4);
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isEmitting());  // clearing does not stop emission
    Frame(0.25f);
    EXPECT_EQ(p.particleCount(), 2);

    p.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAPlayingSystemChangesNothing) {
    auto& p = MakeWith<ParticleSystem>();
    p.emission.rateOverTime = 4.0f;
    Frames(3, 0.25f);
    const float t = p.time();
    // Play must neither reset the time nor disturb the running emission: the fourth step still
    // brings the count to 4.
    p.Play();
    EXPECT_EQ(p.time(), t);
    Frame(0.25f);
    EXPECT_EQ(p.particleCount(), 4);
}

TEST_F(ParticleSystemTest, StartDelayHoldsBackTheFirstEmission) {
    SceneObject& o = Make();
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.startDelay = 0.5f;
    p.emission.rateOverTime = 4.0f;
    o.SetActive(true);
    // These two steps use up the 0.5 s delay. The third is the first to emit, and 4 per second
    // over 0.25 s makes one particle.
    Frames(2, 0.25f);
    EXPECT_EQ(p.particleCount(), 0);
    Frame(0.25f);
    EXPECT_EQ(p.particleCount(), 1);
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsAfterItsDuration) {
    SceneObject& o = Make();
    o.SetActive(false);
    auto& p = o.AddComponent<ParticleSystem>();
    p.looping = false;
    p.duration = 1.0f;
    p.startLifetime = 0.5f;
    p.emission.rateOverTime = 4.0f;
    o.SetActive(true);
    // Four steps fill the duration of one second, so emission ends. The particles born last live
    // another 0.5 s, which keeps the system playing for two more steps.
    Frames(4, 0.25f);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying());
    Frames(2, 0.25f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    p.Play();  // starts a new cycle
    Frame(0.25f);
    EXPECT_EQ(p.particleCount(), 1);
}

TEST_F(ParticleSystemTest, EmittedParticlesTakeTheStartValues) {
    auto& p = Quiet();
    p.startLifetime = 3.0f;
    p.startSpeed = 2.0f;
    p.startSize = 0.3f;
    p.startColor = Color32(10, 20, 30, 40);
    p.Emit(1);
    const Particle q = All(p)[0];
    EXPECT_EQ(q.startLifetime, 3.0f);
    EXPECT_EQ(q.remainingLifetime, 3.0f);
    EXPECT_EQ(q.startSize, 0.3f);
    EXPECT_EQ(q.startColor, Color32(10, 20, 30, 40));
    // Only the speed is compared, because the direction depends on the shape.
    EXPECT_NEAR(q.velocity.Magnitude(), 2.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    auto& p = Quiet();
    p.startSpeed = 1.0f;
    // Raised so that the cap cannot cut short the batches of 500.
    p.maxParticles = 10000;

    // The values are type, radius and angle in degrees. The angle limits how far a velocity may
    // lean away from +z.
    p.shape = {ParticleSystemShapeType::Cone, 2.0f, 25.0f};
    p.Emit(500);
    for (const Particle& q : All(p)) {
        EXPECT_EQ(q.position.z, 0.0f);
        EXPECT_LE(Vector3(q.position.x, q.position.y, 0).Magnitude(), 2.0f + 1e-5f);
        EXPECT_LE(Vector3::Angle(q.velocity, Vector3::forward()), 25.0f + 1e-3f);
    }
    // Without clearing, the next loop would also check particles placed by the previous shape.
    p.Clear();

    p.shape = {ParticleSystemShapeType::Sphere, 3.0f, 0.0f};
    p.Emit(500);
    for (const Particle& q : All(p)) {
        EXPECT_LE(q.position.Magnitude(), 3.0f + 1e-5f);
        // Very close to the centre the position is too short to give a dependable direction, so
        // the angle is not checked there.
        if (q.position.Magnitude() > 1e-3f) {
            EXPECT_LT(Vector3::Angle(q.velocity, q.position), 0.1f);
        }
    }
    p.Clear();

    p.shape.shapeType = ParticleSystemShapeType::Point;
    p.Emit(500);
    Vector3 sum;
    for (const Particle& q : All(p)) {
        EXPECT_EQ(q.position, Vector3::zero());
        EXPECT_NEAR(q.velocity.Magnitude(), 1.0f, 1e-5f);
        sum += q.velocity;
    }
    // Unit vectors spread evenly over all directions nearly cancel: for 500 of them the mean
    // length is around 1 / sqrt(500), or 0.045. Aiming into one half of the sphere would give
    // about 0.5.
    EXPECT_LT(sum.Magnitude() / 500.0f, 0.15f);  // every direction
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStartAtTheObjectAndStayBehindWhenItMoves) {
    auto& world_ = Quiet("World");
    world_.simulationSpace = ParticleSystemSimulationSpace::World;
    world_.shape = {ParticleSystemShapeType::Cone, 0.0f, 0.0f};
    // A turn of 90 degrees about y takes the forward axis +z to +x.
    world_.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    auto& local = Quiet("Local");
    local.shape = world_.shape;
    local.transform().SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    world_.Emit(1);
    local.Emit(1);
    // In world space the object's position and rotation are already part of the particle, giving
    // (10, 0, 0) and a velocity along +x.
    const Particle w = All(world_)[0];
    EXPECT_NEAR((w.position - Vector3(10, 0, 0)).Magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((w.velocity - Vector3(5, 0, 0)).Magnitude(), 0.0f, 1e-4f);  // forward is +x now
    // In local space the same placement leaves no trace: the particle sits at the origin and flies
    // along +z.
    const Particle l = All(local)[0];
    EXPECT_EQ(l.position, Vector3::zero());
    EXPECT_NEAR((l.velocity - Vector3(0, 0, 5)).Magnitude(), 0.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, GetAndSetWithABufferSmallerThanTheSystem) {
    auto& p = Quiet();
    p.Emit(30);
    const std::vector<Particle> before = All(p);
    Particle buffer[10];
    ASSERT_EQ(p.GetParticles(buffer, 10), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(buffer[i].position, before[i].position);  // the oldest first
        buffer[i].position = Vector3(static_cast<float>(i), 100, 0);
    }
    // Ten entries overwrite the ten oldest particles. A short buffer does not shrink the system.
    p.SetParticles(buffer, 10);
    EXPECT_EQ(p.particleCount(), 30);  // the others are kept
    const std::vector<Particle> after = All(p);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(after[i].position, Vector3(static_cast<float>(i), 100, 0));
    for (int i = 10; i < 30; ++i)
        EXPECT_EQ(after[i].position, before[i].position);
    // A size of zero or a null buffer copies nothing and returns 0.
    EXPECT_EQ(p.GetParticles(buffer, 0), 0);
    EXPECT_EQ(p.GetParticles(nullptr, 10), 0);
}

TEST_F(ParticleSystemTest, LiveParticlesChangeInPlace) {
    auto& p = Quiet();
    p.Emit(3);
    // The loop takes references into the system's storage, so no SetParticles call is needed.
    for (Particle& q : p.LiveParticles())
        q.position = Vector3(7, 7, 7);
    for (const Particle& q : All(p))
        EXPECT_EQ(q.position, Vector3(7, 7, 7));
    EXPECT_EQ(p.LiveParticles().size(), 3u);
}

TEST_F(ParticleSystemTest, SetParticlesAddsUpToMaxAndZeroLifetimeDiesNextStep) {
    auto& p = Quiet();
    p.maxParticles = 4;
    p.Emit(1);
    // Six are offered to a system that holds one and allows four. Entries 0 to 3 are taken, the
    // first replacing the existing particle, and 4 and 5 are dropped.
    std::vector<Particle> mine(6);
    for (size_t i = 0; i < mine.size(); ++i) {
        mine[i].position = Vector3(static_cast<float>(i), 0, 0);
        mine[i].remainingLifetime = i == 2 ? 0.0f : 10.0f;
    }
    p.SetParticles(mine);
    ASSERT_EQ(p.particleCount(), 4);
    EXPECT_EQ(All(p)[3].position, Vector3(3, 0, 0));
    // Entry 2 has no lifetime left and goes in this step. Entry 3 moves up to index 2, so removal
    // closes the gap without reordering.
    Frame(0.25f);
    ASSERT_EQ(p.particleCount(), 3);
    EXPECT_EQ(All(p)[2].position, Vector3(3, 0, 0));  // order kept
}

TEST_F(ParticleSystemTest, AnInactiveSystemIsFrozen) {
    auto& p = Quiet();
    p.startSpeed = 1.0f;
    p.Emit(5);
    const std::vector<Particle> before = All(p);
    p.object().SetActive(false);
    Frames(10, 0.25f);
    const std::vector<Particle> frozen = All(p);
    ASSERT_EQ(frozen.size(), 5u);
    EXPECT_EQ(frozen[0].position, before[0].position);
    EXPECT_EQ(frozen[0].remainingLifetime, before[0].remainingLifetime);
    p.object().SetActive(true);
    Frame(0.25f);
    // Only the single active step is subtracted. The 2.5 s spent inactive are not made up
    // afterwards.
    EXPECT_FLOAT_EQ(All(p)[0].remainingLifetime, before[0].remainingLifetime - 0.25f);
}

TEST_F(ParticleSystemTest, RunsRepeatForTheSameSeed) {
    auto run = [this] {
        // Each run starts in a fresh world. The result is returned by value, so the first run's
        // particles outlive the second reset.
        ResetWorld();
        auto& p = MakeWith<ParticleSystem>();
        p.shape.shapeType = ParticleSystemShapeType::Sphere;
        p.emission.rateOverTime = 50.0f;
        Frames(30);
        return All(p);
    };
    const std::vector<Particle> a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    // Guards against a pass in which the loop below has nothing to compare.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].velocity, b[i].velocity);
    }
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    auto& parent = MakeWith<ParticleSystem>("Parent");
    SceneObject& childObject = Make("Child", &parent.object());
    auto& child = childObject.AddComponent<ParticleSystem>();
    // With no particles alive, stopping ends playback at once, and by default the call reaches the
    // child as well.
    parent.Stop();
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    // The parent is already playing, yet the call still has to be passed on to the child.
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    parent.Pause();
    EXPECT_TRUE(child.isPaused());
}

TEST_F(ParticleSystemTest, TheStoreNeverMovesOnceWarmedUp) {
    auto& p = MakeWith<ParticleSystem>();
    p.maxParticles = 200;
    p.startLifetime = 1.0f;
    p.emission.rateOverTime = 150.0f;
    p.shape.shapeType = ParticleSystemShapeType::Sphere;
    std::vector<Particle> buffer;
    Frames(2);
    // The address is taken after two frames and must stay the same for the rest of the test. A
    // reallocation would leave earlier pointers from LiveParticles dangling.
    const Particle* store = p.LiveParticles().data();
    // At the default step this is two seconds, twice the lifetime, so births and deaths balance
    // near 150 * 1 = 150 particles.
    Frames(120);  // full turnover: births and deaths every frame
    p.GetParticles(buffer);
    const size_t bufferCapacity = buffer.capacity();
    // Both start at the opposite end of the range so that the first frame replaces them.
    int lowest = p.maxParticles, highest = 0;
    for (int i = 0; i < 240; ++i) {
        Frame();
        p.GetParticles(buffer);
        for (Particle& q : buffer)
            q.position += Vector3(0, 0, 1);
        p.SetParticles(buffer);
        EXPECT_EQ(p.LiveParticles().data(), store);  // the same storage: nothing was reallocated
        lowest = std::min(lowest, p.particleCount());
        highest = std::max(highest, p.particleCount());
    }
    // The caller's buffer is reused too: its capacity may not pass the particle cap or what it
    // already had.
    EXPECT_LE(buffer.capacity(), std::max<size_t>(bufferCapacity, 200));
    EXPECT_GT(lowest, 100);
    EXPECT_LE(highest, 200);
}

}  // namespace
