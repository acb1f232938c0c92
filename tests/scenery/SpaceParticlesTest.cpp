// SpaceParticles: the first emission, re-spawn only strictly beyond the range onto the spawn sphere, the
// fade by distance (8-bit alpha), the warp push, drift draws, and the missing particle system.
#include "scenery/SpaceParticles.h"

#include "SceneryTestSupport.h"

using engine::Particle;
using engine::ParticleSystem;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::SpaceParticles;

namespace {

constexpr float kAlphaStep = 1.0f / 255.0f;  // alpha is stored in 8 bits

class SpaceParticlesTest : public kosmara::testing::SceneryTest {
protected:
    // A dust field at `centre` whose system emits nothing by itself and whose particles live long.
    SpaceParticles& Field(int count, const Vector3& centre = Vector3::zero()) {
        SceneObject& o = Make("Dust");
        o.transform().SetPosition(centre);
        ps = &o.AddComponent<ParticleSystem>();
        ps->emission.enabled = false;
        ps->startLifetime = 1e6f;
        ps->startSpeed = 0;
        ps->startSize = 0.25f;
        ps->startColor = engine::Color32(10, 20, 30, 200);
        ps->simulationSpace = engine::ParticleSystemSimulationSpace::World;
        ps->shape.shapeType = engine::ParticleSystemShapeType::Point;
        SpaceParticles& s = o.AddComponent<SpaceParticles>();
        s.maxParticles = count;
        return s;
    }
    // Replaces the live particles: one at rest per position, opaque white.
    void Place(const std::vector<Vector3>& positions) {
        std::vector<Particle> ps_(positions.size());
        for (size_t i = 0; i < positions.size(); ++i) {
            ps_[i].position = positions[i];
            ps_[i].startColor = engine::Color32(10, 20, 30, 255);
            ps_[i].remainingLifetime = ps_[i].startLifetime = 1e6f;
        }
        ps->SetParticles(ps_);
    }
    std::vector<Particle> Particles() const {
        std::vector<Particle> out;
        ps->GetParticles(out);
        return out;
    }
    static float Alpha(const Particle& p) { return p.startColor.a / 255.0f; }
    ParticleSystem* ps = nullptr;
};

TEST_F(SpaceParticlesTest, EmitsMaxParticlesOnceWithTheSystemsOwnStartSettings) {
    SpaceParticles& s = Field(300, Vector3(5, 0, 0));
    s.fadeParticles = false;  // keeps the authored alpha visible
    EXPECT_EQ(ps->particleCount(), 0);
    Frame();
    EXPECT_EQ(ps->particleCount(), 300);
    for (const Particle& p : Particles()) {
        EXPECT_EQ(p.startSize, 0.25f);
        EXPECT_EQ(p.startColor, engine::Color32(10, 20, 30, 200));
        EXPECT_TRUE(Near(p.position, Vector3(5, 0, 0)));
    }
    EXPECT_EQ(s.distanceToSpawn(), 190.0f);
    EXPECT_EQ(s.distanceToFade(), 100.0f);
    Frames(30);
    EXPECT_EQ(ps->particleCount(), 300);  // never another emission
}

TEST_F(SpaceParticlesTest, RespawnsOnlyStrictlyBeyondTheRangeAndFadesByDistance) {
    SpaceParticles& s = Field(5, Vector3(1000, 0, 0));
    s.maxParticleDriftSpeed = 0;  // re-spawned particles stay where they are put
    Frame();
    const Vector3 c(1000, 0, 0);
    Place({c + Vector3(200, 0, 0), c + Vector3(0, 200.01f, 0), c + Vector3(0, 0, 145),
           c + Vector3(-100, 0, 0), c + Vector3(0, -30, 0)});
    Frame();
    const std::vector<Particle> p = Particles();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_TRUE(Near(p[0].position, c + Vector3(200, 0, 0)));  // exactly at the range: stays
    EXPECT_NEAR(Alpha(p[0]), 0.0f, kAlphaStep);
    EXPECT_NEAR(Vector3::Distance(p[1].position, c), 190.0f, 1e-2f);  // moved onto the spawn sphere
    EXPECT_NEAR(Alpha(p[1]), 0.0f, kAlphaStep);
    EXPECT_TRUE(Near(p[2].position, c + Vector3(0, 0, 145)));
    EXPECT_NEAR(Alpha(p[2]), 0.5f, kAlphaStep);
    EXPECT_NEAR(Alpha(p[3]), 1.0f, kAlphaStep);
    EXPECT_NEAR(Alpha(p[4]), 1.0f, kAlphaStep);
    for (const Particle& q : p)
        EXPECT_EQ(q.startColor.r, 10);  // only alpha changes
}

TEST_F(SpaceParticlesTest, RespawnDrawsSizeAndThreeSeparateVelocityComponents) {
    SpaceParticles& s = Field(200);
    s.minParticleSize = 2;
    s.maxParticleSize = 4;
    s.sizeMultiplier = 10;
    s.driftSpeedMultiplier = 3;
    Frame();
    std::vector<Vector3> far(200, Vector3(0, 0, 500));
    Place(far);
    Frame();
    bool anyUnequal = false;
    for (const Particle& p : Particles()) {
        EXPECT_GE(p.startSize, 20.0f);
        EXPECT_LE(p.startSize, 40.0f);
        for (float v : {p.velocity.x, p.velocity.y, p.velocity.z}) {
            EXPECT_GE(v, 0.0f);  // unsigned by default: the field drifts toward +x, +y, +z
            EXPECT_LE(v, 3.0f);
        }
        anyUnequal = anyUnequal || p.velocity.x != p.velocity.y || p.velocity.y != p.velocity.z;
    }
    EXPECT_TRUE(anyUnequal);

    s.minParticleDriftSpeed = -1;
    s.maxParticleDriftSpeed = 1;
    s.driftSpeedMultiplier = 1;
    Place(far);
    Frame();
    int negative = 0;
    for (const Particle& p : Particles())
        negative += (p.velocity.x < 0) + (p.velocity.y < 0) + (p.velocity.z < 0);
    EXPECT_GT(negative, 100);  // about half of 600
}

TEST_F(SpaceParticlesTest, WarpParticlesShiftsEveryParticleAfterTheRespawn) {
    SpaceParticles& s = Field(4);
    s.maxParticleDriftSpeed = 0;
    Frame();
    const std::vector<Vector3> start = {Vector3(0, 0, 10), Vector3(50, 0, 0), Vector3(0, 120, 0),
                                        Vector3(0, 0, 250)};
    Place(start);
    s.SetWarpParticles(Vector3(0, 0, -50));
    Frame();
    const std::vector<Particle> p = Particles();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(p[i].position, start[i] + Vector3(0, 0, -50))) << i;
    // Beyond the range: put on the 190 sphere, then shifted in the same frame.
    EXPECT_NEAR(Vector3::Distance(p[3].position - Vector3(0, 0, -50), Vector3::zero()), 190.0f, 1e-2f);
    // The fade uses the distance before the push: 120 fades, although 120 + the push would not matter.
    EXPECT_NEAR(Alpha(p[2]), 1.0f - 20.0f / 90.0f, kAlphaStep);
    Frame();
    EXPECT_TRUE(Near(Particles()[0].position, start[0] + Vector3(0, 0, -100)));
}

TEST_F(SpaceParticlesTest, WithFadeOffColoursAreNeverTouched) {
    SpaceParticles& s = Field(3);
    s.fadeParticles = false;
    s.maxParticleDriftSpeed = 0;
    Frame();
    Place({Vector3(0, 0, 150), Vector3(0, 0, 300), Vector3(0, 0, 10)});
    Frame();
    for (const Particle& p : Particles())
        EXPECT_EQ(p.startColor, engine::Color32(10, 20, 30, 255));
}

TEST_F(SpaceParticlesTest, TheCentreIsTheWorldPositionOfTheTransform) {
    SceneObject& camera = Make("Camera");
    camera.transform().SetPosition(Vector3(0, 0, 1000));
    SpaceParticles& s = Field(1);
    s.transform().SetParent(&camera.transform(), false);
    s.maxParticleDriftSpeed = 0;
    Frame();
    Place({Vector3(0, 0, 1150)});  // 150 from the centre, 1150 from the origin
    Frame();
    EXPECT_TRUE(Near(Particles()[0].position, Vector3(0, 0, 1150)));
    EXPECT_NEAR(Alpha(Particles()[0]), 1.0f - 50.0f / 90.0f, kAlphaStep);
}

TEST_F(SpaceParticlesTest, WithoutAParticleSystemItLogsTheErrorAndDoesNothingElse) {
    MakeWith<SpaceParticles>("Dust");
    Frames(5);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(LogHas(engine::LogLevel::Error,
                       "This script must be attached to a GameObject with a particle system. It is strongly "
                       "recommended that you use the SpaceParticles or SpaceFog prefab which have suitable "
                       "particle systems)"));
}

}  // namespace
