// The laser cannon's four parts: LaserShoot's pointer ray and shot, LaserImpact's emitter and its one
// impact per projectile, LaserDying's replacement of a marked target, and LaserLight's flash.
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestWorld.h"
#include "weapons/LaserDying.h"
#include "weapons/LaserImpact.h"
#include "weapons/LaserLight.h"
#include "weapons/LaserShoot.h"
#include "weapons/WeaponTypes.h"

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Counts the solid contacts its object begins (in a count that outlives the object).
class ContactCounter : public engine::Behaviour {
    KOSMARA_COMPONENT(ContactCounter, engine::Behaviour)
    int* begins = nullptr;

protected:
    // The pointer is followed without a check, so a test has to set begins before the object's
    // first physics step.
    void OnContactBegin(const engine::Contact&) override { ++*begins; }
};

// Each test gets a world plus a set of templates held by the fixture. ResetWorld renews the world
// but not the templates, so tests that loop over cases can keep using projectile_ and boom_, while
// objects made by Cannon or Crate have to be made again.
class LaserTest : public kosmara::testing::TestWorld {
protected:
    // Gravity is off and the mass is 0.5 so that the speed and direction of a shot can be worked
    // out exactly: a shot flies straight at 40 units per second. boom_ is not wired to the
    // projectile; Dying hands it to the target instead.
    LaserTest() {
        RegisterWeaponTypes(engine::TypeRegistry::Global());
        emitter_ = Template("Emitter");
        Template("Trail", emitter_);  // a trail part of the emitter
        impact_ = Template("Impact");
        projectile_ = Template("Laser");
        engine::RigidBody& body = projectile_->AddComponent<engine::RigidBody>();
        body.useGravity = false;
        body.mass = 0.5f;
        projectile_->AddComponent<engine::SphereCollider>().radius = 0.25f;
        LaserImpact& li = projectile_->AddComponent<LaserImpact>();
        li.laserEmitter = emitter_;
        li.laserImpact = impact_;
        boom_ = Template("Boom");
    }

    // A root template is kept in templates_, so the returned pointer stays good for the whole
    // test. A child is not stored there and lives under its parent.
    SceneObject* Template(const std::string& name, SceneObject* parent = nullptr) {
        if (parent) return &SceneObject::CreateChild(*parent, name);
        templates_.push_back(SceneObject::CreateTemplate(name));
        return templates_.back().get();
    }
    // The main camera at the origin looking along +z, the pointer at the screen's centre; a cannon
    // with its muzzle at `muzzle`.
    LaserShoot& Cannon(const Vector3& muzzle = Vector3(0, -2, 0)) {
        // The camera has to exist before PointAt(Centre()), because Centre reads its pixel size.
        SceneObject& cam = Make("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<engine::Camera>();
        PointAt(Centre());
        SceneObject& cannon = Make("Cannon");
        SceneObject& m = Make("Muzzle", &cannon);
        m.transform().SetPosition(muzzle);
        LaserShoot& s = cannon.AddComponent<LaserShoot>();
        // The cannon gets the template itself, so changes a test makes to projectile_ before
        // clicking show up in the fired copy.
        s.laserShoot = {projectile_};
        s.spawnPosition = &m.transform();
        return s;
    }
    Vector2 Centre() const {
        return Vector2(static_cast<float>(camera->pixelWidth()) / 2,
                       static_cast<float>(camera->pixelHeight()) / 2);
    }
    void PointAt(Vector2 p) { world->input().SetMousePosition(p); }
    // The 10 degree yaw lets a test tell a copied rotation from the identity. Tests that need a
    // face square to an axis set the rotation back. The box reaches 1 unit from its centre to each
    // face.
    SceneObject& Crate(const std::string& name, const Vector3& at, const std::string& tag = "Destructible") {
        SceneObject& o = Make(name);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.transform().SetRotation(Quaternion::Euler(0, 10, 0));
        o.AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        return o;
    }
    LaserDying& Dying(SceneObject& o) {
        LaserDying& d = o.AddComponent<LaserDying>();
        d.explodeEmitter = boom_;
        return d;
    }
    // The button is down for exactly one frame, and the shot is expected to exist when that frame
    // ends. The release is first seen by the next frame.
    void Click() {
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
    }
    // Works because copies keep their template's plain name and templates themselves are not part
    // of the world, so Count("Laser") is 0 until something is fired.
    size_t Count(const std::string& name) const { return world->FindAllByName(name).size(); }

    // Null until Cannon runs, and stale after ResetWorld until Cannon runs again, so Centre may be
    // called only after it.
    engine::Camera* camera = nullptr;
    SceneObject* emitter_ = nullptr;
    SceneObject* impact_ = nullptr;
    SceneObject* projectile_ = nullptr;
    SceneObject* boom_ = nullptr;

private:
    std::vector<std::unique_ptr<SceneObject>> templates_;
};

TEST_F(LaserTest, AClickFiresAtThePointerRaysHitPoint) {
    LaserShoot& cannon = Cannon(Vector3(0, -2, 0));
    SceneObject& crate = Crate("Crate", Vector3(0, 0, 20), "Untagged");
    // Unrotated, the near face lies exactly at z = 20 - 1 = 19 and its normal is (0, 0, -1).
    crate.transform().SetRotation(Quaternion::identity());
    Click();
    ASSERT_EQ(Count("Laser"), 1u);
    engine::Transform& laser = world->Find("Laser")->transform();
    EXPECT_NEAR((laser.position() - Vector3(0, -2, 0)).Magnitude(), 0.0f, 1e-4f);
    // It looks at the hit point (0, 0, 19) on the crate's near face, whose normal faces the camera.
    EXPECT_NEAR((cannon.lastHit().point - Vector3(0, 0, 19)).Magnitude(), 0.0f, 1e-3f);
    // The direction runs from the muzzle, not the camera: (0, 0, 19) - (0, -2, 0) = (0, 2, 19).
    EXPECT_TRUE(laser.rotation().ApproxEqual(Quaternion::LookRotation(Vector3(0, 2, 19)), 1e-2f));
    EXPECT_NEAR((laser.object().GetComponent<LaserImpact>()->collisionNormal - Vector3(0, 0, -1)).Magnitude(),
                0.0f, 1e-4f);
    // Speed 1000 over one 0.02 s step of a 0.5 kg body: 40 units per second along the nose.
    const Vector3 nose = laser.forward();
    Frame(0.02f);
    EXPECT_NEAR((laser.object().GetComponent<engine::RigidBody>()->velocity() - nose * 40.0f).Magnitude(),
                0.0f, 1e-3f);
}

TEST_F(LaserTest, ClickingTheSkyFiresNothing) {
    Cannon();
    Crate("Crate", Vector3(0, 0, 20));
    PointAt(Vector2(5, 5));  // the top-left corner: the ray passes the crate
    Click();
    // The extra frames would reveal a shot that came late.
    Frames(3);
    EXPECT_EQ(Count("Laser"), 0u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(LaserTest, TheRayReachesAnyDistanceAndHitsWhateverIsNearest) {
    Cannon();
    // Only the firing is checked. At 40 units per second the flight itself would take about 125 s.
    Crate("Far", Vector3(0, 0, 5000), "Untagged");
    Click();
    EXPECT_EQ(Count("Laser"), 1u) << "no distance limit";
}

TEST_F(LaserTest, TheEmitterFliesAsAChildOfTheProjectile) {
    Cannon();
    // Far enough away that the projectile is still flying when it is examined; two frames carry it
    // little more than one unit.
    Crate("Crate", Vector3(0, 0, 200));
    Click();
    Frame();  // the projectile's first frame
    SceneObject* laser = world->Find("Laser");
    ASSERT_NE(laser, nullptr);
    engine::Transform* emitter = laser->transform().Find("Emitter");
    ASSERT_NE(emitter, nullptr);
    // The field begins as the emitter template and must now refer to the spawned copy under this
    // projectile.
    EXPECT_EQ(laser->GetComponent<LaserImpact>()->laserEmitter.get(), &emitter->object());
    EXPECT_TRUE(emitter->rotation().ApproxEqual(laser->transform().rotation()));
}

// A marked destructible target is replaced by its explosion; an untagged one, or one without
// LaserDying, is left alone; every hit leaves one impact.
TEST_F(LaserTest, AHitLeavesOneImpactAndMarksOnlyADestructibleTargetWithLaserDying) {
    struct Case {
        const char* tag;
        bool dying;
        bool removed;
    };
    const Case cases[] = {
        {"Destructible", true, true}, {"Untagged", true, false}, {"Destructible", false, false}};
    for (const Case& c : cases) {
        ResetWorld();
        Cannon();
        SceneObject& crate = Crate("Crate", Vector3(0, 0, 12), c.tag);
        LaserDying* dying = c.dying ? &Dying(crate) : nullptr;
        // Copied now because the crate may be destroyed before the explosion is compared with it.
        const Quaternion crateRotation = crate.transform().rotation();
        Ref<SceneObject> target(crate);
        Click();
        // The near face is about 11 units away, roughly 0.28 s of flight, so one second covers the
        // hit and the replacement that follows.
        RunFor(1.0f);
        EXPECT_EQ(Count("Impact"), 1u) << c.tag;
        EXPECT_EQ(Count("Laser"), 0u) << c.tag;
        EXPECT_EQ(bool(target), !c.removed) << c.tag;
        EXPECT_EQ(Count("Boom"), c.removed ? 1u : 0u) << c.tag;
        if (c.removed) {
            const engine::Transform& boom = world->Find("Boom")->transform();
            EXPECT_NEAR((boom.position() - Vector3(0, 0, 12)).Magnitude(), 0.0f, 1e-4f);
            EXPECT_TRUE(boom.rotation().ApproxEqual(crateRotation));
        } else if (dying) {
            // Reached only in the untagged case. In the first case the component has gone with its
            // crate, and in the third the pointer is null.
            EXPECT_FALSE(dying->killMe);
        }
        EXPECT_EQ(Errors(), 0) << LogText();
    }
}

TEST_F(LaserTest, AMarkedTargetExplodesInTheNextUpdateAndOnlyOnce) {
    SceneObject& crate = Crate("Crate", Vector3(3, 0, 0));
    LaserDying& dying = Dying(crate);
    Ref<SceneObject> target(crate);
    // Lets the component start before it is marked, so the next frame is an ordinary update.
    Frame();
    // The mark is set by hand here, so no cannon, camera or projectile is needed.
    dying.killMe = true;
    dying.objectToKill = &crate;
    Frame();
    EXPECT_FALSE(target);
    // A target that exploded more than once would add further Booms in these frames.
    Frames(3);
    EXPECT_EQ(Count("Boom"), 1u);
}

// The impact turns world up onto the normal the cannon stored.
TEST_F(LaserTest, TheImpactIsTurnedFromWorldUpOntoTheStoredNormal) {
    struct Case {
        const char* surface;
        Vector3 camera, look, crate, size, up;
    };
    // In the floor case the camera is pitched 90 degrees to look straight down at the top face. In
    // the wall case it sits at x = 10 and is yawed -90 degrees to look along -x at the face
    // towards it.
    const Case cases[] = {
        {"floor", Vector3(0, 10, 0), Vector3(90, 0, 0), Vector3(0, 0, 0), Vector3(20, 1, 20),
         Vector3(0, 1, 0)},
        {"wall facing +x", Vector3(10, 0, 0), Vector3(0, -90, 0), Vector3(0, 0, 0), Vector3(1, 20, 20),
         Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        ResetWorld();
        // The muzzle sits one unit beside the camera. Moving the camera afterwards does not
        // disturb the aim, since the pointer is held in screen pixels.
        Cannon(c.camera + Vector3(0, 0, -1));
        camera->transform().SetPosition(c.camera);
        camera->transform().SetEulerAngles(c.look);
        SceneObject& surface = Crate("Surface", c.crate, "Untagged");
        surface.transform().SetRotation(Quaternion::identity());
        surface.GetComponent<engine::BoxCollider>()->size = c.size;
        Click();
        RunFor(1.0f);
        SceneObject* impact = world->Find("Impact");
        ASSERT_NE(impact, nullptr) << c.surface;
        EXPECT_NEAR((impact->transform().up() - c.up).Magnitude(), 0.0f, 1e-4f) << c.surface;
        // Checking up alone would leave a twist about the normal unnoticed. The shortest turn from
        // world up is 0 degrees for the floor and 90 for the wall, and an added twist would change
        // that angle.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), impact->transform().rotation()),
                    c.up == Vector3::up() ? 0.0f : 90.0f, 1e-2f)
            << c.surface;
    }
}

TEST_F(LaserTest, TwoContactsInOneStepLeaveOneImpact) {
    // A projectile overlapping two crates at once begins both contacts in its first step.
    Crate("Left", Vector3(-1.2f, 0, 0), "Untagged");
    // With the 10 degree yaw each inner face is about 1.2 * cos(10) - 1 = 0.18 from the origin, so
    // the sphere of radius 0.5 set below reaches well into both crates.
    Crate("Right", Vector3(1.2f, 0, 0), "Untagged");
    SceneObject* laser = world->Instantiate(projectile_, Vector3::zero(), Quaternion::identity());
    laser->GetComponent<engine::SphereCollider>()->radius = 0.5f;
    int begins = 0;
    // Attached before the first step, or the contacts would begin uncounted.
    laser->AddComponent<ContactCounter>().begins = &begins;
    Frame(0.02f);
    EXPECT_EQ(begins, 2) << "the fixture must give two contacts in one step";
    EXPECT_EQ(Count("Impact"), 1u);
    EXPECT_FALSE(world->Find("Laser"));
}

TEST_F(LaserTest, FoundTrailsAreDetachedAndTheEffectsGoAfterSevenSeconds) {
    SceneObject* missing = Template("NoSuchTrail");
    // The second entry has no counterpart under the emitter. It must be passed over without a
    // logged error and without keeping the first from being detached.
    projectile_->GetComponent<LaserImpact>()->laserTrails = {&emitter_->transform().Find("Trail")->object(),
                                                             missing};
    Cannon();
    Crate("Crate", Vector3(0, 0, 12), "Untagged");
    Click();
    RunFor(0.5f);
    ASSERT_EQ(Count("Laser"), 0u);
    EXPECT_EQ(Count("Emitter"), 0u) << "the emitter goes with the projectile";
    SceneObject* trail = world->Find("Trail");
    ASSERT_NE(trail, nullptr) << "the trail outlives the projectile";
    EXPECT_EQ(trail->transform().parent(), nullptr);
    // The hit came about 0.28 s after the click, so the checks below fall roughly 6.2 s and 7.2 s
    // after it, on either side of the seven seconds.
    Ref<SceneObject> trailRef(trail), impactRef(world->Find("Impact"));
    ASSERT_TRUE(impactRef);
    RunFor(6.0f);
    EXPECT_TRUE(trailRef);
    EXPECT_TRUE(impactRef);
    RunFor(1.0f);
    EXPECT_FALSE(trailRef);
    EXPECT_FALSE(impactRef);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// A detached trail fades out where it is: its looping emission stops, so no sparkle cloud hangs at the
// point of impact for the seven seconds it is kept.
TEST_F(LaserTest, ADetachedTrailStopsEmittingAndItsParticlesFadeOut) {
    SceneObject* trailTemplate = &emitter_->transform().Find("Trail")->object();
    auto& sparks = trailTemplate->AddComponent<engine::ParticleSystem>();
    sparks.looping = true;
    sparks.startLifetime = 0.5f;
    // At 120 per second and a 0.5 s lifetime about 60 particles are alive at once, which stays
    // under the limit of 100.
    sparks.emission.rateOverTime = 120;
    sparks.maxParticles = 100;
    SceneObject& glints = SceneObject::CreateChild(*trailTemplate, "Glints");  // a part below the trail
    glints.AddComponent<engine::ParticleSystem>().emission.rateOverTime = 60;
    projectile_->GetComponent<LaserImpact>()->laserTrails = {trailTemplate};
    Cannon();
    Crate("Crate", Vector3(0, 0, 12), "Untagged");
    Click();
    // About 6 of the 11 units to the crate are covered by now.
    RunFor(0.15f);
    ASSERT_EQ(Count("Laser"), 1u) << "still in flight";
    SceneObject* flying = world->Find("Trail");
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->GetComponent<engine::ParticleSystem>()->isEmitting())
        << "the trail sparkles in flight";
    RunFor(0.5f);
    ASSERT_EQ(Count("Laser"), 0u);
    SceneObject* trail = world->Find("Trail");
    ASSERT_NE(trail, nullptr);
    ASSERT_EQ(trail->transform().parent(), nullptr);
    // The part below the trail has to stop as well, not just the trail's own system.
    for (const char* path : {"Trail", "Trail/Glints"}) {
        auto* ps = world->Find(path)->GetComponent<engine::ParticleSystem>();
        EXPECT_FALSE(ps->isEmitting()) << path;
    }
    // Twice the particles' 0.5 s lifetime, so those emitted just before the hit have expired too.
    RunFor(1.0f);
    EXPECT_EQ(trail->GetComponent<engine::ParticleSystem>()->particleCount(), 0) << "faded out in place";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(LaserTest, WithoutAMainCameraAClickIsAnErrorNamingTheCannon) {
    // Built by hand because the Cannon helper would also create the main camera.
    SceneObject& cannon = Make("Cannon");
    cannon.AddComponent<LaserShoot>().laserShoot = {projectile_};
    Click();
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "LaserShoot")) << LogText();
}

// The flash jumps to 4 and fades by lightInt * 0.001 / frame time per frame: five frames at 60 fps,
// nine at 30; the light's object goes 2 s after it is out.
TEST_F(LaserTest, TheLightFadesInAFrameCountThatDependsOnTheFrameRate) {
    struct Case {
        float fps;
        float drop;
        int frames;
    };
    // With lightInt 16 the step is 16 * 0.001 * 60 = 0.96 at 60 fps and 0.48 at 30. 4 / 0.96 =
    // 4.17 and 4 / 0.48 = 8.33, so the light is out in the fifth and the ninth frame.
    for (const Case& c : {Case{60, 0.96f, 5}, Case{30, 0.48f, 9}}) {
        ResetWorld();
        SceneObject& o = Make("Flash");
        engine::Light& light = o.AddComponent<engine::Light>();
        // Differs from 4 so that the jump at the start is visible.
        light.intensity = 1;
        LaserLight& flash = o.AddComponent<LaserLight>();
        const float dt = 1.0f / c.fps;
        Frame(dt);  // start (intensity 4) and the first fade step
        EXPECT_FLOAT_EQ(flash.lightInt, 16.0f);
        EXPECT_NEAR(light.intensity, 4.0f - c.drop, 1e-4f) << c.fps;
        // One fade step is already done and one is left for the frame below. At both rates this
        // leaves 4 - 3.84 = 0.16, still lit.
        Frames(c.frames - 2, dt);
        EXPECT_GT(light.intensity, 0.0f) << c.fps;
        Frame(dt);
        EXPECT_LE(light.intensity, 0.0f) << c.fps;
        Ref<SceneObject> ref(o);
        // Stops two frames short of 2 s, and the next run makes up those two frames, which leaves
        // room for rounding in the frame count.
        RunFor(2.0f - 2 * dt, dt);
        EXPECT_TRUE(ref) << c.fps;
        RunFor(2 * dt, dt);
        EXPECT_FALSE(ref) << c.fps;
    }
}

TEST_F(LaserTest, APausedFrameDoesNotFadeTheLight) {
    engine::Light& light = MakeWith<engine::Light>("Flash");
    light.object().AddComponent<LaserLight>();
    // The fade divides by the frame time, which is zero while paused. The light must still start,
    // hence exactly 4 below, but take no fade step.
    world->time().timeScale = 0;
    Frames(3);
    EXPECT_EQ(light.intensity, 4.0f);
}

}  // namespace
