// KitBullet: straight flight, no tunnelling, one hit, never its owner, damage routing and impact effect.
#include "kit/KitBullet.h"

#include "KitTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/DamageManager.h"
#include "kit/WeaponLauncher.h"

using namespace engine;
using kosmara::testing::DamageRecorder;

namespace {

// Fires copies of a bullet template from a launcher mounted on an owner craft and checks where
// they fly, what they hit and who receives the damage. The tests tune the template or the launcher
// before a shot, then let frames run, since a bullet moves and hits only as time passes. Targets
// carry a recorder that counts hits, some beside a DamageManager that turns the same message into
// lost hit points.
class KitBulletTest : public kosmara::testing::KitWorld {
protected:
    KitBulletTest() {
        bulletTemplate = &Template("Bullet");
        bullet = &bulletTemplate->AddComponent<KitBullet>();
        bullet->Speed = 500;
        bullet->Damage = 20;

        owner = &MakeCraft("Owner", {0, 0, 0});
        // A nose part of the owner right in the line of fire.
        SceneObject& nose = Make("Nose", owner);
        nose.transform().SetLocalPosition({0, 0, 3});
        nose.AddComponent<BoxCollider>();
        SceneObject& gun = Make("Gun", owner);
        launcher = &gun.AddComponent<WeaponLauncher>();
        launcher->Projectile = bulletTemplate;
    }
    // ApplyDamage reaches both damage components, so a test can tell one hit of 20 from two hits
    // by the recorder as well as by HP.
    SceneObject& MakeCraft(const std::string& name, const Vector3& at) {
        SceneObject& c = Make(name);
        c.transform().SetPosition(at);
        c.AddComponent<SphereCollider>().radius = 2;
        c.AddComponent<DamageManager>();
        c.AddComponent<DamageRecorder>();
        return c;
    }
    // Uses the component without a null check, so it is only for objects that carry a
    // DamageRecorder, such as those from MakeCraft.
    static int Hits(SceneObject& o) {
        return static_cast<int>(o.GetComponent<DamageRecorder>()->hits.size());
    }
    static int HP(SceneObject& o) { return o.GetComponent<DamageManager>()->HP; }

    SceneObject* bulletTemplate = nullptr;
    KitBullet* bullet = nullptr;
    SceneObject* owner = nullptr;
    WeaponLauncher* launcher = nullptr;
};

TEST_F(KitBulletTest, Defaults) {
    KitBullet b;
    EXPECT_EQ(b.Damage, 20);
    EXPECT_EQ(b.TargetTags, std::vector<std::string>{"Enemy"});
    EXPECT_FALSE(b.Owner);
}

TEST_F(KitBulletTest, HitsACraftFiftyUnitsAwayOnceAndNeverItsOwner) {
    SceneObject& target = MakeCraft("Target", {0, 0, 50});
    Frame();
    ASSERT_TRUE(launcher->Shoot());
    RunFor(1);
    EXPECT_EQ(Hits(target), 1);
    // One hit of 20 from 100 leaves 80; a second hit by the same bullet would show as 60.
    EXPECT_EQ(HP(target), 80);
    EXPECT_EQ(target.GetComponent<DamageRecorder>()->hits[0].Owner.get(), owner);
    EXPECT_EQ(Hits(*owner), 0);
    EXPECT_EQ(HP(*owner), 100);
    EXPECT_TRUE(world->FindAllByName("Bullet").empty()) << "a bullet that hit is gone";
}

TEST_F(KitBulletTest, DoesNotTunnelThroughAThinTargetAtAnySpeed) {
    // At 100000 units per second even a 0.01 s step covers 1000 units, far beyond a wall 0.05 deep
    // at z = 40. Checking only the bullet's end position each frame would miss it, so the whole
    // path has to be tested.
    for (float speed : {100.0f, 5000.0f, 100000.0f}) {
        SceneObject& wall = Make("Wall");
        wall.transform().SetPosition({0, 0, 40});
        wall.AddComponent<BoxCollider>().size = {10, 10, 0.05f};
        auto& rec = wall.AddComponent<DamageRecorder>();
        // Changes the template, which the next shot is copied from.
        bullet->Speed = speed;
        Frame();
        ASSERT_TRUE(launcher->Shoot());
        RunFor(1.5f);
        EXPECT_EQ(rec.hits.size(), 1u) << "speed " << speed;
        // Removes the wall so that it cannot catch the next round's bullet in place of the new
        // one.
        world->Destroy(&wall);
        Frame(1);  // also lets the launcher's interval pass
    }
}

TEST_F(KitBulletTest, FliesStraightAlongItsForwardAxisAndExpires) {
    bullet->LifeTime = 0.5f;
    owner->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    Frame();
    ASSERT_TRUE(launcher->Shoot());
    Frame(0.1f);  // start and first move
    SceneObject* b = world->Find("Bullet");
    ASSERT_NE(b, nullptr);
    // The owner's quarter turn points forward along +x, and 500 units per second for 0.1 s gives
    // 50 units.
    EXPECT_LT(Vector3::Distance(b->transform().position(), {50, 0, 0}), 1e-3f);
    // Together with the first 0.1 s this makes 0.6 s, past the 0.5 s lifetime.
    RunFor(0.5f, 0.1f);
    EXPECT_EQ(world->Find("Bullet"), nullptr);
}

TEST_F(KitBulletTest, DamageGoesToTheRigidBodysObjectWhenTheColliderPartHasNoReceiver) {
    SceneObject& ship = Make("Ship");
    ship.transform().SetPosition({0, 0, 30});
    // Gravity would pull the ship out of the line of fire before the second shot.
    ship.AddComponent<RigidBody>().useGravity = false;
    auto& shipRec = ship.AddComponent<DamageRecorder>();
    SceneObject& hull = Make("Hull", &ship);
    hull.AddComponent<BoxCollider>().size = {4, 4, 4};
    Frame();
    ASSERT_TRUE(launcher->Shoot());
    RunFor(0.5f);
    EXPECT_EQ(shipRec.hits.size(), 1u);

    // A part with its own receiver takes the damage itself.
    auto& hullRec = hull.AddComponent<DamageRecorder>();
    Frame(1);
    ASSERT_TRUE(launcher->Shoot());
    RunFor(0.5f);
    EXPECT_EQ(hullRec.hits.size(), 1u);
    // The ship's count stays at one from the first shot: damage goes to the part or to the body's
    // object, not to both.
    EXPECT_EQ(shipRec.hits.size(), 1u);
}

TEST_F(KitBulletTest, ImpactEffectAtTheHitPointFacingOutAndSharingTheShotsSide) {
    SceneObject& spark = Template("Spark");
    auto& blast = spark.AddComponent<DamageBase>();
    // A tag the shot does not use, so the final check can only pass if the launcher's tags
    // replaced it on the copy.
    blast.TargetTags = {"Nobody"};
    bullet->Effect = &spark;
    launcher->TargetTags = {"Player"};
    MakeCraft("Target", {0, 0, 50});
    Frame();
    ASSERT_TRUE(launcher->Shoot());
    RunFor(0.5f);
    SceneObject* e = world->Find("Spark");
    ASSERT_NE(e, nullptr);
    // The target's sphere has radius 2 around z = 50, so the bullet meets its surface at z = 48,
    // where the outward direction is -z.
    EXPECT_LT(Vector3::Distance(e->transform().position(), {0, 0, 48}), 1e-3f);
    EXPECT_LT(Vector3::Distance(e->transform().forward(), {0, 0, -1}), 1e-4f);
    auto* d = e->GetComponent<DamageBase>();
    EXPECT_EQ(d->Owner.get(), owner);
    EXPECT_EQ(d->TargetTags, std::vector<std::string>{"Player"});
}

TEST_F(KitBulletTest, ACraftUnderSustainedFireDiesOnceCreditedToTheShooter) {
    SceneObject& target = MakeCraft("Target", {0, 0, 80});
    std::vector<Ref<SceneObject>> killers;
    // The recorder is destroyed along with the target, so the killers are also written to a vector
    // that the test owns.
    target.AddComponent<kosmara::testing::DeathRecorder>().sink = &killers;
    Ref<SceneObject> alive(target);
    launcher->FireInterval = 0.1f;
    Frame();
    for (int i = 0; i < 120; ++i) {  // two seconds with the trigger held
        // Called each frame but not checked, because the launcher refuses shots until its 0.1 s
        // interval has passed.
        launcher->Shoot();
        Frame();
    }
    EXPECT_FALSE(alive) << "100 hit points, 20 per hit: dead after the fifth";
    ASSERT_EQ(killers.size(), 1u);
    EXPECT_EQ(killers[0].get(), owner);
    EXPECT_EQ(HP(*owner), 100);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(KitBulletTest, MissesWhatIsOffItsPath) {
    // The centre is 10 units off the path and the radius is 2, which leaves 8 units of clearance.
    SceneObject& target = MakeCraft("Target", {10, 0, 50});
    Frame();
    ASSERT_TRUE(launcher->Shoot());
    RunFor(1);
    EXPECT_EQ(Hits(target), 0);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
