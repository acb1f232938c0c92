// KitMissile: picks the nearest tagged object within its cone and turns toward it at a bounded rate.
#include "kit/KitMissile.h"

#include "KitTestWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using kosmara::testing::DamageRecorder;

namespace {

constexpr float kDt = 0.02f;

class KitMissileTest : public kosmara::testing::KitWorld {
protected:
    KitMissileTest() {
        shooter = &Make("Shooter");
        shooter->SetTag("Enemy");  // the owner carries a target tag too: it must never be chased
    }
    KitMissile& Launch(const Vector3& at = {}, const Quaternion& rotation = Quaternion::identity()) {
        SceneObject& m = Make("Missile");
        m.transform().SetPositionAndRotation(at, rotation);
        auto& missile = m.AddComponent<KitMissile>();
        missile.Owner = shooter;
        missile.Speed = 50;
        missile.TurnSpeed = 90;
        missile.SeekAngle = 60;
        missile.LifeTime = 100;
        return missile;
    }
    SceneObject& MakeTarget(const std::string& name, const Vector3& at, const std::string& tag = "Enemy") {
        SceneObject& t = Make(name);
        t.SetTag(tag);
        t.transform().SetPosition(at);
        t.AddComponent<SphereCollider>().radius = 2;
        t.AddComponent<DamageRecorder>();
        return t;
    }
    static float AngleTo(const KitMissile& m, const SceneObject& t) {
        return Vector3::Angle(m.transform().forward(), t.transform().position() - m.transform().position());
    }

    SceneObject* shooter = nullptr;
};

TEST_F(KitMissileTest, TurnsTowardATargetAtItsTurnRateAndHitsIt) {
    SceneObject& target = MakeTarget("Target", {100, 0, 100});  // 45 degrees to the right
    KitMissile& m = Launch();
    Frame(kDt);
    EXPECT_EQ(m.Target.get(), &target);
    // One frame turns at most 90 deg/s x 0.02 s = 1.8 degrees.
    EXPECT_NEAR(Vector3::Angle(m.transform().forward(), Vector3::forward()), 1.8f, 1e-3f);
    float before = AngleTo(m, target);
    Frames(10, kDt);
    EXPECT_LT(AngleTo(m, target), before);
    RunFor(5, kDt);
    EXPECT_EQ(target.GetComponent<DamageRecorder>()->hits.size(), 1u);
}

TEST_F(KitMissileTest, ChoosesTheNearestTaggedObjectInsideTheCone) {
    MakeTarget("FarAhead", {0, 0, 300});
    SceneObject& near = MakeTarget("NearAhead", {20, 0, 100});
    MakeTarget("Behind", {0, 0, -30});           // nearer, but outside the cone
    MakeTarget("Friend", {0, 0, 50}, "Player");  // nearer, but not a target tag
    SceneObject& part = Make("OwnerPart", shooter);
    part.SetTag("Enemy");
    part.transform().SetPosition({0, 0, 10});  // the owner's own hierarchy is never a target
    KitMissile& m = Launch();
    Frame(kDt);
    EXPECT_EQ(m.Target.get(), &near);
}

TEST_F(KitMissileTest, FliesStraightWithoutATargetAndDropsOneThatLeavesTheCone) {
    SceneObject& target = MakeTarget("Target", {0, 0, 200});
    KitMissile& m = Launch();
    m.TurnSpeed = 0;
    Frame(kDt);
    ASSERT_EQ(m.Target.get(), &target);
    target.transform().SetPosition({0, 0, -200});
    Frames(20, kDt);
    EXPECT_FALSE(m.Target);
    EXPECT_LT(Vector3::Distance(m.transform().forward(), Vector3::forward()), 1e-5f);
    EXPECT_NEAR(m.transform().position().z, 50 * 21 * kDt, 1e-3f);
}

}  // namespace
