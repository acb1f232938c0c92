// LaserShot, LaserImpact and Explosion: the flight and life of a shot, the overlapping ray, hits that are
// ignored (shooter, trigger) or accepted (impact, seeded explosion, removals), the impact's light and the
// explosion's timed removal.
#include "scenery/LaserShot.h"

#include "SceneryTestSupport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "scenery/Explosion.h"
#include "scenery/LaserImpact.h"

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::Explosion;
using Vantrel::Kosmara::LaserImpact;
using Vantrel::Kosmara::LaserShot;

namespace {

// A seed whose first draw in [0, 20) sits right at the edge of the 2-in-20 rule: 1 explodes, 2 does
// not, so a chance of 1 or 3 in 20 fails one side or the other.
uint64_t SeedDrawing(bool explode) {
    const int draw = explode ? 1 : 2;
    for (uint64_t s = 1;; ++s) {
        engine::Random r(s);
        if (r.Range(0, 20) == draw) return s;
    }
}

class LaserShotTest : public kosmara::testing::SceneryTest {
protected:
    LaserShotTest() {
        impact = &Template("Impact");
        boom = &Template("Boom");
    }
    // A shot at `at` flying along +z (or `turn`), as the ship leaves it before its first frame.
    LaserShot& Shot(const Vector3& at = Vector3::zero(), const Quaternion& turn = Quaternion::identity()) {
        SceneObject& o = Make("LaserShot");
        o.transform().SetPositionAndRotation(at, turn);
        LaserShot& s = o.AddComponent<LaserShot>();
        s.impactEffect = &impact->transform();
        s.explosionEffect = &boom->transform();
        return s;
    }
    SceneObject& Box(const std::string& name, const Vector3& at, bool trigger = false) {
        SceneObject& o = Make(name);
        o.transform().SetPosition(at);
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = Vector3(2, 2, 2);
        c.isTrigger = trigger;
        return o;
    }
    size_t Count(const char* name) const { return world->FindAllByName(name).size(); }
    SceneObject* impact = nullptr;
    SceneObject* boom = nullptr;
};

TEST_F(LaserShotTest, AShotThatHitsNothingFliesForItsLifeAndIsRemoved) {
    LaserShot& s = Shot();
    EXPECT_EQ(s.life, 2.0f);
    EXPECT_EQ(s.velocity, 1000.0f);
    Ref<SceneObject> shot(s.object());
    float lastZ = 0;
    int frames = 0;
    while (shot && frames < 1000) {
        lastZ = shot->transform().position().z;
        Frame();
        ++frames;
    }
    EXPECT_NEAR(world->time().now(), 2.0f, 1.5f / 60.0f);
    EXPECT_NEAR(lastZ, 2000.0f, 20.0f);
    EXPECT_EQ(Count("Impact"), 0u);
}

TEST_F(LaserShotTest, TheSpeedIsTheLengthOfVelocityAndTheDirectionIsReadEachFrame) {
    LaserShot& s = Shot();
    s.velocity = -600;  // a negative speed still flies forward
    Frame(0.1f);
    EXPECT_TRUE(Near(s.transform().position(), Vector3(0, 0, 60)));
    s.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Frame(0.1f);
    EXPECT_TRUE(Near(s.transform().position(), Vector3(60, 0, 60)));
}

TEST_F(LaserShotTest, AnAcceptedHitMakesOneImpactAndTheShotGoesAtTheEndOfTheFrame) {
    world->random().Seed(SeedDrawing(false));
    SceneObject& rock = Box("Rock", Vector3(0, 0, 10));
    LaserShot& s = Shot();
    Ref<SceneObject> shot(s.object());
    Frame();  // the stretch 0 .. 16.7 crosses the rock's face at z = 9
    EXPECT_FALSE(shot);
    ASSERT_EQ(Count("Impact"), 1u);
    const SceneObject& i = *world->Find("Impact");
    EXPECT_TRUE(Near(i.transform().position(), Vector3(0, 0, 9)));
    // The impact's up turned onto the surface normal (-z, toward the shot).
    EXPECT_TRUE(Near(i.transform().up(), Vector3(0, 0, -1)));
    EXPECT_EQ(Count("Boom"), 0u);
    EXPECT_NE(world->Find("Rock"), nullptr);
    (void)rock;
}

TEST_F(LaserShotTest, TwoDrawsInTwentyBlowUpTheHitBodyAtItsOrigin) {
    world->random().Seed(SeedDrawing(true));
    SceneObject& ship = Make("Freighter");
    ship.transform().SetPosition(Vector3(3, 0, 40));
    ship.AddComponent<engine::RigidBody>().useGravity = false;
    SceneObject& hull = Make("Hull", &ship);
    hull.transform().SetLocalPosition(Vector3(-3, 0, -20));  // the part in the line of fire, at z = 20
    hull.AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
    Ref<SceneObject> shipRef(ship);
    LaserShot& s = Shot();
    Ref<SceneObject> shot(s.object());
    Frame();
    Frame();
    EXPECT_FALSE(shot);
    EXPECT_FALSE(shipRef);  // the body's object, not just the collider's
    ASSERT_EQ(Count("Impact"), 1u);
    EXPECT_TRUE(Near(world->Find("Impact")->transform().position(), Vector3(0, 0, 19)));
    ASSERT_EQ(Count("Boom"), 1u);
    const SceneObject& b = *world->Find("Boom");
    EXPECT_TRUE(Near(b.transform().position(), Vector3(3, 0, 40)));  // the hit transform's origin
    EXPECT_TRUE(Near(b.transform().up(), Vector3(0, 0, -1)));
}

TEST_F(LaserShotTest, TheShooterOrATriggerNearestOnTheStretchMeansNothingHappens) {
    for (bool trigger : {false, true}) {
        ResetWorld();
        impact = &Template("Impact");
        boom = &Template("Boom");
        SceneObject& first = Box("InTheWay", Vector3(0, 0, 5), trigger);
        SceneObject& behind = Box("Behind", Vector3(0, 0, 12));
        LaserShot& s = Shot();
        if (!trigger) s.SetFiredBy(&first.transform());
        Ref<SceneObject> shot(s.object());
        Frames(3);
        EXPECT_TRUE(shot) << trigger;
        EXPECT_EQ(Count("Impact"), 0u) << trigger;
        EXPECT_NE(world->Find("Behind"), nullptr) << trigger;
        (void)behind;
    }
}

TEST_F(LaserShotTest, WithoutFiredByAHitOnTheShooterIsAccepted) {
    world->random().Seed(SeedDrawing(false));
    Box("Shooter", Vector3(0, 0, 5));
    Ref<SceneObject> shot(Shot().object());
    Frame();
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("Impact"), 1u);
}

TEST_F(LaserShotTest, EachRayRunsFromTwoMovesBackSoTheTestsOverlap) {
    // A thin plate between the first and the second position is crossed by the second frame's ray only
    // if that ray starts two moves back.
    LaserShot& s = Shot();
    Ref<SceneObject> shot(s.object());
    Frame(0.01f);  // first stretch 0 .. 10
    SceneObject& plate = Make("Plate");
    plate.transform().SetPosition(Vector3(0, 0, 5));
    plate.AddComponent<engine::BoxCollider>().size = Vector3(4, 4, 0.2f);
    world->random().Seed(SeedDrawing(false));
    Frame(0.01f);  // stretch 0 .. 20: the plate at z = 5 is behind the shot, yet tested
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("Impact"), 1u);
}

TEST_F(LaserShotTest, ImpactLiftsAndDrivesItsLightAndGoesAfterOneSecond) {
    SceneObject& fx = Template("Hit");
    auto& ps = fx.AddComponent<engine::ParticleSystem>();
    ps.emission.enabled = false;
    ps.startLifetime = 10;
    fx.AddComponent<LaserImpact>();
    SceneObject& lamp = SceneObject::CreateChild(fx, "Lamp");
    lamp.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));  // its own up points along -x
    lamp.AddComponent<engine::Light>().intensity = 3;
    SceneObject* copy = world->Instantiate(&fx, Vector3(10, 0, 0), Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    Ref<SceneObject> ref(*copy);
    auto& light = *copy->transform().GetChild(0)->object().GetComponent<engine::Light>();
    EXPECT_EQ(light.intensity, 1.0f);
    EXPECT_TRUE(Near(light.transform().position(), Vector3(5, 0, 0)));
    copy->GetComponent<engine::ParticleSystem>()->Emit(25);
    Frame();
    EXPECT_FLOAT_EQ(light.intensity, 0.5f);
    EXPECT_EQ(Warnings(), 0);
    RunFor(0.9f);
    EXPECT_TRUE(ref);
    RunFor(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(LaserShotTest, AnImpactWithoutALightWarnsAndStillGoesAfterOneSecond) {
    SceneObject& fx = Template("Hit");
    fx.AddComponent<engine::ParticleSystem>();
    fx.AddComponent<LaserImpact>();
    Ref<SceneObject> ref(*world->Instantiate(&fx));
    EXPECT_TRUE(LogHas(engine::LogLevel::Warning,
                       "Missing required child light. Impact light effect won't be visible"));
    RunFor(0.9f);
    EXPECT_TRUE(ref);
    RunFor(0.2f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(LaserShotTest, AnExplosionGoesAfterItsSetTime) {
    EXPECT_EQ(MakeWith<Explosion>("Default").destroyAfterSeconds, 8.0f);
    SceneObject& fx = Template("Blast");
    fx.AddComponent<Explosion>().destroyAfterSeconds = 0.5f;
    Ref<SceneObject> ref(*world->Instantiate(&fx));
    RunFor(0.45f);
    EXPECT_TRUE(ref);
    RunFor(0.1f);
    EXPECT_FALSE(ref);
}

}  // namespace
