// DamageManager: hit points, exactly one "OnDead" with the shooter, death effect and removal.
#include "kit/DamageManager.h"

#include <limits>

#include "KitTestWorld.h"

using namespace engine;
using kosmara::testing::DeathRecorder;

namespace {

// Hits a craft with damage packages and checks what follows for its hit points, its death notice
// and the object itself. A fatal hit passes through two components on the craft: DamageManager
// lowers HP and sends OnDead, and DeathRecorder notes the killer. This is settled inside the hit,
// so HP and killers can be read straight after it, while the craft itself goes only once a Frame()
// has passed.
class DamageManagerTest : public kosmara::testing::KitWorld {
protected:
    DamageManagerTest() {
        craft = &Make("Craft");
        dm = &craft->AddComponent<DamageManager>();
        deaths = &craft->AddComponent<DeathRecorder>();
        shooter = &Make("Shooter");
        Frame();
    }
    // Sends by name instead of calling the component, so the registered ApplyDamage method is
    // exercised as well.
    void Hit(int damage, SceneObject* owner) {
        DamagePackage p;
        p.Damage = damage;
        p.Owner = owner;
        craft->SendMessage("ApplyDamage", p);
    }
    SceneObject* craft = nullptr;
    DamageManager* dm = nullptr;
    DeathRecorder* deaths = nullptr;
    SceneObject* shooter = nullptr;
};

TEST_F(DamageManagerTest, DefaultsToOneHundredHitPoints) {
    DamageManager fresh;
    EXPECT_EQ(fresh.HP, 100);
    EXPECT_FALSE(fresh.Effect);
}

TEST_F(DamageManagerTest, ApplyDamageByMessageSubtractsWithoutDeathAboveZero) {
    // 100 - 30 - 69 leaves 1, the smallest whole number of hit points that is not yet a death.
    Hit(30, shooter);
    Hit(69, shooter);
    EXPECT_EQ(dm->HP, 1);
    EXPECT_FALSE(dm->IsDead());
    EXPECT_TRUE(deaths->killers.empty());
    Frame();
    EXPECT_NE(world->Find("Craft"), nullptr);
}

TEST_F(DamageManagerTest, HitPointsStopAtTheEndsOfTheRangeInsteadOfOverflowing) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    // Without the limit, 100 - kMin would be 2147483748, which is 101 above kMax.
    Hit(kMin, shooter);  // a huge heal: pinned at the top, not wrapped round into a death
    EXPECT_EQ(dm->HP, kMax);
    EXPECT_TRUE(deaths->killers.empty());
    // kMax - kMax is exactly 0, so this single hit takes the whole healed amount and is fatal.
    Hit(kMax, shooter);
    EXPECT_EQ(dm->HP, 0);
    ASSERT_EQ(deaths->killers.size(), 1u);

    DamageManager& other = Make("Other").AddComponent<DamageManager>();
    // -5 - kMax would be -2147483652, four below kMin. The hit still counts although HP starts
    // negative, because damage is refused after a death has been handled, not because HP is low.
    other.HP = -5;
    other.ApplyDamage(DamagePackage{kMax, {}});
    EXPECT_EQ(other.HP, kMin);
}

struct FatalCase {
    int hp;
    int damage;
    int hpAfter;
};

class DamageManagerFatal : public DamageManagerTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(DamageManagerFatal, ReachingZeroOrBelowSendsOneOnDeadWithTheShooter) {
    dm->HP = GetParam().hp;
    Hit(GetParam().damage, shooter);
    EXPECT_EQ(dm->HP, GetParam().hpAfter);
    ASSERT_EQ(deaths->killers.size(), 1u);
    EXPECT_EQ(deaths->killers[0].get(), shooter);
    EXPECT_TRUE(dm->IsDead());
}

// Covers landing exactly on zero, passing it by one, and passing it by far (5 - 500 = -495, so HP
// is not held at zero). The last case shows that a hit of 0 on a craft already at 0 still triggers
// the death.
INSTANTIATE_TEST_SUITE_P(Cases, DamageManagerFatal,
                         ::testing::Values(FatalCase{100, 100, 0}, FatalCase{20, 21, -1},
                                           FatalCase{5, 500, -495}, FatalCase{0, 0, 0}),
                         [](const ::testing::TestParamInfo<FatalCase>& info) {
                             // Builds names such as HP20Hit21. GoogleTest accepts only letters,
                             // digits and underscores here and needs unique names, so a case with
                             // a negative hp or damage, or a repeated pair, would need another
                             // scheme.
                             return "HP" + std::to_string(info.param.hp) + "Hit" +
                                    std::to_string(info.param.damage);
                         });

TEST_F(DamageManagerTest, SeveralFatalHitsInOneFrameSendOnDeadOnce) {
    SceneObject& second = Make("SecondShooter");
    // The first hit brings HP to 0. If the later 10 and 50 were applied too, HP would end at -60,
    // and the kill might go to the second shooter.
    dm->HP = 10;
    Hit(10, shooter);
    Hit(10, &second);
    Hit(50, &second);
    ASSERT_EQ(deaths->killers.size(), 1u);
    EXPECT_EQ(deaths->killers[0].get(), shooter);
    EXPECT_EQ(dm->HP, 0) << "damage after death is ignored";
}

TEST_F(DamageManagerTest, CraftAndEffectAtTheEndOfTheFrame) {
    SceneObject& effect = Template("Boom");
    dm->Effect = &effect;
    craft->transform().SetPosition({10, 20, 30});
    craft->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // A Ref turns false once its object is destroyed, so it can be tested after the frame, when
    // the raw craft pointer must no longer be used.
    Ref<SceneObject> craftRef(*craft);

    Hit(1000, shooter);
    // Still readable until the end of the frame in which it is destroyed.
    EXPECT_TRUE(craftRef);
    SceneObject* boom = world->Find("Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_LT(Vector3::Distance(boom->transform().position(), {10, 20, 30}), 1e-4f);
    EXPECT_TRUE(Quaternion::ApproxEqual(boom->transform().rotation(), Quaternion::Euler(0, 90, 0)));

    Frame();
    EXPECT_FALSE(craftRef);
    // The effect copy outlives the craft, and the count of one shows that it was spawned once and
    // that the template is not found in the world.
    EXPECT_EQ(world->FindAllByName("Boom").size(), 1u);
}

TEST_F(DamageManagerTest, OnDeadCarriesAnEmptyKillerWhenTheShooterIsGone) {
    Ref<SceneObject> gone(*shooter);
    world->Destroy(shooter);
    Frame();
    ASSERT_FALSE(gone);
    // Passes the expired Ref's result instead of the shooter member, which still holds the address
    // of the destroyed object.
    Hit(100, gone.get());
    ASSERT_EQ(deaths->killers.size(), 1u);
    EXPECT_FALSE(deaths->killers[0]);
}

TEST_F(DamageManagerTest, NoReceiverForOnDeadIsFine) {
    SceneObject& bare = Make("Bare");
    auto& plain = bare.AddComponent<DamageManager>();
    DamagePackage p{150, Ref<SceneObject>(*shooter)};
    bare.SendMessage("ApplyDamage", p);
    EXPECT_TRUE(plain.IsDead());
    Frame();
    EXPECT_EQ(world->Find("Bare"), nullptr);
    // Having nobody to receive OnDead must neither log an error nor stop the object's removal.
    EXPECT_EQ(Errors(), 0);
}

// A receiver that hits the dying craft again from inside OnDead must not cause a second death.
class Retaliator : public Behaviour {
    KOSMARA_COMPONENT(Retaliator, Behaviour)
    int calls = 0;
    // Runs while the first ApplyDamage is still on the stack, so DamageManager has to count itself
    // dead before it sends OnDead, or the two would keep calling each other.
    void OnDead(Ref<SceneObject> killer) {
        ++calls;
        object().SendMessage("ApplyDamage", DamagePackage{10, killer});
    }
};

TEST_F(DamageManagerTest, DamageFromInsideOnDeadDoesNotKillTwice) {
    // The fixture registers only the kit's types and its recorders, so OnDead must be bound by
    // name here before the message can reach this class.
    TypeRegistry::Global().Register<Retaliator>("Retaliator").Method("OnDead", &Retaliator::OnDead);
    auto& r = craft->AddComponent<Retaliator>();
    Hit(100, shooter);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(deaths->killers.size(), 1u);
}

}  // namespace
