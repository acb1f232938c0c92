// RayShoot: one ray on the first frame, damage by message, explosion at the end point, owner colliders
// ignored and never hit, target tags handed to the explosion, the shrinking beam and the shot's life.
#include "weapons/RayShoot.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/GameTypes.h"
#include "kit/DamageManager.h"
#include "kit/DamagePackage.h"
#include "support/TestWorld.h"
#include "weapons/WeaponTypes.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Records every "ApplyDamage" it receives.
class HitRecorder : public engine::Behaviour {
    KOSMARA_COMPONENT(HitRecorder, engine::Behaviour)
    std::vector<DamagePackage> hits;
    // Stores a copy of each package, so a test can inspect the hits long after the message call
    // has returned.
    void ApplyDamage(const DamagePackage& p) { hits.push_back(p); }
};

class RayShootTest : public kosmara::testing::TestWorld {
protected:
    // ApplyDamage has to be registered by name because the damage arrives as a message. Without it
    // hits would stay empty, and the tests that expect no hit would pass for the wrong reason.
    RayShootTest() {
        engine::TypeRegistry& r = engine::TypeRegistry::Global();
        RegisterGameTypes(r);
        RegisterWeaponTypes(r);
        r.Register<HitRecorder>("HitRecorder").Method("ApplyDamage", &HitRecorder::ApplyDamage);
    }

    // A 2-unit box at `at` that records hits.
    HitRecorder& Box(const std::string& name, const Vector3& at, const std::string& tag = "Enemy") {
        SceneObject& o = Make(name);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        // The near face lies 1 unit before the centre, so a ray from the origin meets a box at z =
        // 50 at z = 49.
        o.AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        return o.AddComponent<HitRecorder>();
    }
    SceneObject& Template(const std::string& name) {
        // The fixture owns the template and the caller gets a plain reference. That reference
        // stays valid when the vector grows, since only the owning pointers move.
        templates_.push_back(SceneObject::CreateTemplate(name));
        return *templates_.back();
    }
    // A shot at the origin pointing along +z, as a launcher leaves it before its first frame.
    RayShoot& Shot(int range, SceneObject* owner = nullptr) {
        SceneObject& o = Make("Shot");
        RayShoot& s = o.AddComponent<RayShoot>();
        s.Range = range;
        s.Owner = owner;
        // 35 differs from the default of 20, so finding it in a package proves that the field was
        // passed on. It also exceeds the 30 HP of the craft in the kill test.
        s.Damage = 35;
        return s;
    }
    SceneObject& Explosion() {
        SceneObject& e = Template("Boom");
        // The shot itself is unrotated, so this roll shows whether a copy kept the template's
        // rotation or took the shot's.
        e.transform().SetRotation(engine::Quaternion::Euler(0, 0, 45));
        return e;
    }

private:
    std::vector<std::unique_ptr<SceneObject>> templates_;
};

TEST_F(RayShootTest, HitWithinRangeDamagesOnceAndExplodesAtTheHitPoint) {
    HitRecorder& enemy = Box("Enemy", Vector3(0, 0, 50));
    SceneObject& shooter = Make("Shooter");
    RayShoot& shot = Shot(100, &shooter);
    shot.Explosion = &Explosion();
    // A second cast or a second explosion in the later frames would raise the counts below above
    // 1. Five frames stay well within the default LifeTime of 1 s, so the shot still exists when
    // AimPoint is read.
    Frames(5);
    ASSERT_EQ(enemy.hits.size(), 1u);
    EXPECT_EQ(enemy.hits[0].Damage, 35);
    EXPECT_EQ(enemy.hits[0].Owner.get(), &shooter);
    EXPECT_NEAR((shot.AimPoint - Vector3(0, 0, 49)).Magnitude(), 0.0f, 1e-3f);
    SceneObject* boom = world->Find("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR((boom->transform().position() - Vector3(0, 0, 49)).Magnitude(), 0.0f, 1e-3f);
    // The template's own rotation, not the shot's.
    EXPECT_TRUE(boom->transform().rotation().ApproxEqual(engine::Quaternion::Euler(0, 0, 45)));
    EXPECT_EQ(world->FindAllByName("Boom").size(), 1u);
}

TEST_F(RayShootTest, BeyondRangeMissesAndExplodesAtTheRaysEnd) {
    // The near face is at z = 149, so a ray of length 100 ends 49 units short of it.
    HitRecorder& enemy = Box("Enemy", Vector3(0, 0, 150));
    RayShoot& shot = Shot(100);
    shot.Explosion = &Explosion();
    Frame();
    EXPECT_TRUE(enemy.hits.empty());
    EXPECT_NEAR((shot.AimPoint - Vector3(0, 0, 100)).Magnitude(), 0.0f, 1e-3f);
    SceneObject* boom = world->Find("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_NEAR((boom->transform().position() - Vector3(0, 0, 100)).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(RayShootTest, TheRayIsCastOnceOnTheFirstFrame) {
    RayShoot& shot = Shot(1000);
    Frame();
    // The box enters the line of fire only after the first frame. A repeated cast would hit it and
    // pull AimPoint back from 1000 to 29.
    HitRecorder& late = Box("Late", Vector3(0, 0, 30));
    Frames(5);
    EXPECT_TRUE(late.hits.empty());
    EXPECT_NEAR(shot.AimPoint.z, 1000.0f, 1e-3f);
}

TEST_F(RayShootTest, AFriendlyCraftInTheLineOfFireIsHitToo) {
    // The nearer box is met at z = 19 and the enemy's at 59. TargetTags does not filter the ray,
    // so the first collider takes the damage and shields what lies behind it.
    HitRecorder& friendly = Box("Wingman", Vector3(0, 0, 20), "Player");
    HitRecorder& enemy = Box("Enemy", Vector3(0, 0, 60), "Enemy");
    RayShoot& shot = Shot(1000);
    shot.TargetTags = {"Enemy"};
    Frame();
    EXPECT_EQ(friendly.hits.size(), 1u);
    EXPECT_TRUE(enemy.hits.empty());
}

TEST_F(RayShootTest, KillsACraftThroughItsDamageManager) {
    SceneObject& craft = Make("Craft");
    craft.transform().SetPosition(Vector3(0, 0, 40));
    craft.AddComponent<engine::BoxCollider>().size = Vector3(4, 4, 4);
    craft.AddComponent<DamageManager>().HP = 30;
    // The Ref turns false once the craft is destroyed, which the plain reference could not show.
    // Damage of 35 against 30 HP has to kill it within the one frame.
    Ref<SceneObject> ref(craft);
    Shot(100);
    Frame();
    EXPECT_FALSE(ref);
}

// The owner's root (a mission, say) holds the owner, which holds a wing, and a second craft. The owner,
// its wing and the other craft lie in the shot's path; the root lies off it. The shot starts inside none.
class RayShootOwnerTest : public RayShootTest {
protected:
    // Along the ray the owner covers z = 19 to 21, the wing 29 to 31 and the other craft 59 to 61,
    // while the root sits at x = 9 to 11. Each parent is placed before its children are, because
    // moving it afterwards would carry them out of the line.
    void SetUp() override {
        root = &Make("Mission");
        root->transform().SetPosition(Vector3(10, 0, 0));
        root->AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        root->AddComponent<HitRecorder>();
        owner = &Make("Craft", root);
        owner->transform().SetPosition(Vector3(0, 0, 20));
        owner->AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        owner->AddComponent<HitRecorder>();
        wing = &Make("Wing", owner);
        wing->transform().SetPosition(Vector3(0, 0, 30));
        wing->AddComponent<engine::SphereCollider>().radius = 1;
        wing->AddComponent<HitRecorder>();
        other = &Make("OtherCraft", root);
        other->transform().SetPosition(Vector3(0, 0, 60));
        other->AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        otherHits = &other->AddComponent<HitRecorder>();
    }
    // The object must carry a HitRecorder, since the result is dereferenced unchecked; the four
    // objects made in SetUp do. Hits recorded by its children are not added.
    int Hits(SceneObject* o) { return static_cast<int>(o->GetComponent<HitRecorder>()->hits.size()); }
    SceneObject* root = nullptr;
    SceneObject* owner = nullptr;
    SceneObject* wing = nullptr;
    SceneObject* other = nullptr;
    HitRecorder* otherHits = nullptr;
};

// The exemption covers the owner and its descendants, not the whole tree under the root. The ray
// therefore passes z = 20 and z = 30 and stops at the sibling craft's near face, 60 - 1 = 59.
TEST_F(RayShootOwnerTest, TheRayPassesThroughTheOwnerAndItsPartsButNotItsRootsOtherCraft) {
    RayShoot& shot = Shot(200, owner);
    Frame();
    EXPECT_EQ(Hits(owner), 0);
    EXPECT_EQ(Hits(wing), 0);
    EXPECT_EQ(Hits(root), 0);
    ASSERT_EQ(otherHits->hits.size(), 1u);
    EXPECT_EQ(otherHits->hits[0].Owner.get(), owner);
    EXPECT_NEAR(shot.AimPoint.z, 59.0f, 1e-3f);
}

TEST_F(RayShootOwnerTest, ACraftWithManyPartsInLineWithItsMuzzleStillHitsWhatLiesBeyond) {
    for (int i = 0; i < 40; ++i) {  // a spine of small parts from the muzzle to past the wing
        SceneObject& part = Make("Part" + std::to_string(i), i % 2 ? wing : owner);
        // The centres run from z = 5 to 44 with gaps of 0.2 between the spheres, so each is a
        // separate obstacle. With the owner's box and the wing, 42 colliders have to be passed
        // before the other craft, and half of the parts hang one level deeper, under the wing.
        part.transform().SetPosition(Vector3(0, 0, 5 + i));
        part.AddComponent<engine::SphereCollider>().radius = 0.4f;
        part.AddComponent<HitRecorder>();
    }
    RayShoot& shot = Shot(200, owner);
    Frame();
    ASSERT_EQ(otherHits->hits.size(), 1u);
    EXPECT_NEAR(shot.AimPoint.z, 59.0f, 1e-3f);
    EXPECT_EQ(Hits(owner) + Hits(wing), 0);
}

// Collision ignoring reaches further than the ray's exemption: it includes the root and the other
// craft, although the ray does hit that craft.
TEST_F(RayShootOwnerTest, ShotsColliderIgnoresEveryColliderUnderTheOwnersRoot) {
    RayShoot& shot = Shot(200, owner);
    // The collider is added before the first frame runs, so it is already there when the shot sets
    // up its ignored pairs.
    engine::SphereCollider& mine = shot.object().AddComponent<engine::SphereCollider>();
    mine.isTrigger = true;
    SceneObject& stranger = Make("Stranger");
    // The stranger is outside the root's tree and off the line of fire. It is the control that
    // shows the shot does not simply ignore everything.
    stranger.transform().SetPosition(Vector3(0, 30, 0));
    auto& strangerCollider = stranger.AddComponent<engine::BoxCollider>();
    Frame();
    engine::Physics& p = world->physics();
    for (SceneObject* o : {root, owner, wing, other})
        EXPECT_TRUE(p.GetIgnoreCollision(mine, *o->GetComponent<engine::Collider>())) << o->name();
    EXPECT_FALSE(p.GetIgnoreCollision(mine, strangerCollider));
}

// The same scene with a null Owner: the ray now stops at the owner's near face at z = 19, so the
// craft at 60 is never reached.
TEST_F(RayShootOwnerTest, WithoutOwnerNothingIsIgnoredOrPassedThrough) {
    RayShoot& shot = Shot(200);
    engine::SphereCollider& mine = shot.object().AddComponent<engine::SphereCollider>();
    Frame();
    EXPECT_FALSE(world->physics().GetIgnoreCollision(mine, *owner->GetComponent<engine::Collider>()));
    EXPECT_EQ(Hits(owner), 1);  // the nearest thing in the way
    EXPECT_EQ(Hits(other), 0);
}

TEST_F(RayShootTest, ExplosionWithADamageBaseGetsTheShotsTargetTags) {
    SceneObject& boom = Explosion();
    // The placeholder tag shows that the shot's list replaces the template's own tags. Had they
    // been kept or merged, the comparison with the copy would fail.
    boom.AddComponent<DamageBase>().TargetTags = {"Nothing"};
    RayShoot& shot = Shot(100);
    shot.TargetTags = {"Player", "Ally"};
    shot.Explosion = &boom;
    Frame();
    SceneObject* copy = world->Find("Boom");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<DamageBase>()->TargetTags, (std::vector<std::string>{"Player", "Ally"}));
}

TEST_F(RayShootTest, BeamReachesFarAheadAndItsTailRetractsByHalvesEachFrame) {
    Box("Enemy", Vector3(0, 0, 50));
    RayShoot& shot = Shot(100);
    engine::LineRenderer& beam = shot.object().AddComponent<engine::LineRenderer>();
    shot.Trail = &beam;
    Frame();
    // The far end is 10000 ahead whatever Range is and wherever the ray hit.
    EXPECT_NEAR((beam.GetPosition(1) - Vector3(0, 0, 10000)).Magnitude(), 0.0f, 1e-2f);
    EXPECT_NEAR(beam.GetPosition(0).z, 5000.0f, 1e-2f);  // the first frame's update already halved it
    // Each frame moves the tail half of the remaining way to the far end: 5000, 7500, 8750 and so
    // on, reaching about 9990.23 after ten frames.
    Frames(9);
    // After 10 frames all but 1/1024 of the distance is covered.
    EXPECT_NEAR(beam.GetPosition(0).z, 10000.0f * (1.0f - 1.0f / 1024.0f), 0.05f);
    EXPECT_EQ(beam.GetPosition(0), shot.tail());
}

TEST_F(RayShootTest, ShotIsRemovedAfterItsLifeTime) {
    RayShoot& shot = Shot(100);
    shot.LifeTime = 0.5f;
    Ref<SceneObject> ref(shot.object());
    // The life counts from the first frame, so these four frames reach 0.375 s. A step of 0.125 is
    // exact in binary, so the fifth frame lands on 0.5 without a rounding error that could shift
    // the removal by a frame.
    Frames(4, 0.125f);  // its first frame and three more
    EXPECT_TRUE(ref);
    Frame(0.125f);  // 0.5 s after its first frame
    EXPECT_FALSE(ref);
}

TEST_F(RayShootTest, DefaultsAreTheDocumentedOnes) {
    // Shot() is avoided here because it overwrites Range, Owner and Damage. No frame runs, so
    // AimPoint still has its initial value.
    RayShoot& shot = MakeWith<RayShoot>("Shot");
    EXPECT_EQ(shot.Range, 10000);
    EXPECT_EQ(shot.Damage, 20);
    EXPECT_EQ(shot.TargetTags, (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(shot.LifeTime, 1.0f);
    EXPECT_EQ(shot.AimPoint, Vector3::zero());
}

}  // namespace
