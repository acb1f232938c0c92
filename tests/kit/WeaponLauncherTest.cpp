// WeaponLauncher: fire interval, ammunition, reload progress and refill, infinite ammunition, shots.
#include "kit/WeaponLauncher.h"

#include "KitTestWorld.h"
#include "engine/audio/AudioSource.h"
#include "kit/DamageBase.h"
#include "kit/DamageManager.h"

using namespace engine;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so game time adds up without drift

// The launcher sits on a child of the craft, and the DamageManager on the craft itself, so finding
// the owner of a shot means going up from the gun. The constructor runs one frame, so tests begin
// with a launcher that has started.
class WeaponLauncherTest : public kosmara::testing::KitWorld {
protected:
    WeaponLauncherTest() {
        shot = &Template("Shot");
        shot->AddComponent<DamageBase>();
        craft = &Make("Craft");
        craft->AddComponent<DamageManager>();
        SceneObject& gun = Make("Gun", craft);
        launcher = &gun.AddComponent<WeaponLauncher>();
        launcher->Projectile = shot;
        Frame(kDt);
    }
    // Counts the shots spawned so far. The template has the same name but is not counted, since a
    // test that fires nothing expects 0.
    int Shots() const { return static_cast<int>(world->FindAllByName("Shot").size()); }

    SceneObject* shot = nullptr;
    SceneObject* craft = nullptr;
    WeaponLauncher* launcher = nullptr;
};

TEST_F(WeaponLauncherTest, Defaults) {
    // Built without an object or a world, so only the initial field values are seen here.
    WeaponLauncher l;
    EXPECT_EQ(l.Ammo, 30);
    EXPECT_EQ(l.AmmoMax, 30);
    EXPECT_FLOAT_EQ(l.ReloadProgress, 0);
    EXPECT_FALSE(l.InfiniteAmmo);
    EXPECT_EQ(l.TargetTags, std::vector<std::string>{"Enemy"});
}

TEST_F(WeaponLauncherTest, FiresOnlyWhenTheIntervalHasPassed) {
    launcher->FireInterval = 0.5f;
    std::vector<int> firedAtFrame;
    for (int frame = 0; frame < 10; ++frame) {
        if (launcher->Shoot()) firedAtFrame.push_back(frame);
        Frame(kDt);
    }
    // 0.5 s at 0.125 s per frame: every fourth call fires.
    EXPECT_EQ(firedAtFrame, (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(Shots(), 3);
    // Ten calls, three shots: a call refused by the interval costs no round, so 30 - 3 = 27.
    EXPECT_EQ(launcher->Ammo, 27);
}

TEST_F(WeaponLauncherTest, ShotLeavesTheMuzzleAlongItsForwardAxisOwnedByTheCraft) {
    SceneObject& muzzle = Make("Muzzle", &launcher->object());
    muzzle.transform().SetPosition({1, 2, 3});
    // A turn of 90 degrees about y carries the forward axis to +x. A shot that used the gun's own
    // transform would miss both the position and the direction expected below.
    muzzle.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    launcher->Muzzle = &muzzle.transform();
    launcher->TargetTags = {"Player", "Ally"};

    ASSERT_TRUE(launcher->Shoot());
    SceneObject* s = world->Find("Shot");
    ASSERT_NE(s, nullptr);
    EXPECT_LT(Vector3::Distance(s->transform().position(), {1, 2, 3}), 1e-5f);
    EXPECT_LT(Vector3::Distance(s->transform().forward(), {1, 0, 0}), 1e-5f);
    auto* d = s->GetComponent<DamageBase>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Owner.get(), craft) << "the craft with the damage manager, not the gun child";
    EXPECT_EQ(d->TargetTags, (std::vector<std::string>{"Player", "Ally"}));
    // The template keeps its own values.
    EXPECT_EQ(shot->GetComponent<DamageBase>()->TargetTags, std::vector<std::string>{"Enemy"});
}

TEST_F(WeaponLauncherTest, AnExplicitOwnerWins) {
    SceneObject& carrier = Make("Carrier");
    // The Carrier is not among the gun's parents, so it can reach the shot only through this
    // field; without it the craft would be the owner.
    launcher->Owner = &carrier;
    ASSERT_TRUE(launcher->Shoot());
    EXPECT_EQ(world->Find("Shot")->GetComponent<DamageBase>()->Owner.get(), &carrier);
}

TEST_F(WeaponLauncherTest, LastRoundStartsAReloadThatFallsFromOneToZeroAndRefills) {
    // With no interval, a refused shot below can only be due to the ammunition.
    launcher->FireInterval = 0;
    launcher->Ammo = 3;
    // Larger than the 3 rounds loaded, to show that the refill goes up to AmmoMax and not back to
    // the earlier count.
    launcher->AmmoMax = 5;
    launcher->ReloadTime = 0.5f;
    EXPECT_TRUE(launcher->Shoot());
    EXPECT_TRUE(launcher->Shoot());
    EXPECT_FLOAT_EQ(launcher->ReloadProgress, 0) << "no reload while rounds are left";
    EXPECT_TRUE(launcher->Shoot());
    EXPECT_EQ(launcher->Ammo, 0);
    EXPECT_TRUE(launcher->IsReloading());
    EXPECT_FLOAT_EQ(launcher->ReloadProgress, 1);
    EXPECT_FALSE(launcher->Shoot()) << "no ammunition while reloading";

    std::vector<float> progress;
    // Each frame takes 0.125 / 0.5 = 0.25 off the progress. These values are exact in binary, so
    // the list can be compared without a tolerance.
    for (int i = 0; i < 4; ++i) {
        Frame(kDt);
        progress.push_back(launcher->ReloadProgress);
    }
    EXPECT_EQ(progress, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_FALSE(launcher->IsReloading());
    EXPECT_EQ(launcher->Ammo, 5);
    EXPECT_TRUE(launcher->Shoot());
    // Three shots before the reload and one after it.
    EXPECT_EQ(Shots(), 4);
}

TEST_F(WeaponLauncherTest, AmmunitionEmptiedFromOutsideStartsAReloadOnTheNextShot) {
    // Written directly, so no last round was fired to begin a reload. The refused Shoot() has to
    // begin it, and 0.25 s then takes two frames of kDt.
    launcher->Ammo = 0;
    launcher->ReloadTime = 0.25f;
    EXPECT_FALSE(launcher->Shoot());
    EXPECT_FLOAT_EQ(launcher->ReloadProgress, 1);
    Frames(2, kDt);
    EXPECT_EQ(launcher->Ammo, 30);
    EXPECT_EQ(Shots(), 0);
}

TEST_F(WeaponLauncherTest, InfiniteAmmunitionNeverRunsOutOrReloads) {
    launcher->FireInterval = 0;
    launcher->InfiniteAmmo = true;
    // Starting from 0 shows both halves of the rule: an empty launcher still fires, and the count
    // is not lowered, or it would end at -50.
    launcher->Ammo = 0;
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(launcher->Shoot());
    EXPECT_EQ(launcher->Ammo, 0);
    EXPECT_FALSE(launcher->IsReloading());
    EXPECT_FLOAT_EQ(launcher->ReloadProgress, 0);
    EXPECT_EQ(Shots(), 50);
}

TEST_F(WeaponLauncherTest, SpreadStaysWithinItsAngle) {
    launcher->FireInterval = 0;
    launcher->InfiniteAmmo = true;
    launcher->Spread = 5;
    // Guards against a launcher that ignores Spread: its shots would all have angle 0 and pass the
    // upper limit.
    bool deviated = false;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(launcher->Shoot());
    for (SceneObject* s : world->FindAllByName("Shot")) {
        float angle = Vector3::Angle(s->transform().forward(), Vector3::forward());
        // Two turns of 5 degrees at right angles combine to about 5 x 1.4142 = 7.07 degrees, so a
        // single shot may exceed 5.
        EXPECT_LE(angle, 5 * 1.4143f);  // both axes at their limit
        if (angle > 0.1f) deviated = true;
    }
    EXPECT_TRUE(deviated);
}

TEST_F(WeaponLauncherTest, EachShotPlaysTheShotSoundOnce) {
    // A new gun is needed because the fixture's launcher has already started without a sound, and
    // the audio source is added at the start.
    SceneObject& gun = Make("SoundGun", craft);
    auto& l = gun.AddComponent<WeaponLauncher>();
    l.Projectile = shot;
    l.FireInterval = 0;
    l.ShotSound = &world->CreateAsset<AudioClip>("Bang", 2.0f);
    Frame(kDt);  // start: an audio source is added for the sound
    auto* source = gun.GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    for (int i = 0; i < 3; ++i)
        l.Shoot();
    // All three shots fall in the same frame, and each still counts as a sound of its own.
    EXPECT_EQ(source->oneShotCount(), 3);
    EXPECT_EQ(launcher->object().GetComponent<AudioSource>(), nullptr) << "no sound, no source";
}

TEST_F(WeaponLauncherTest, WithoutAProjectileItWarnsOnceAndKeepsItsAmmunition) {
    launcher->Projectile = nullptr;
    EXPECT_FALSE(launcher->Shoot());
    EXPECT_FALSE(launcher->Shoot());
    EXPECT_EQ(launcher->Ammo, 30);
    // Two refused calls give one warning, so a held trigger does not fill the log. The text
    // carries the object's path, which tells the reader which gun to look at.
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(LogHas(LogLevel::Warning, "Craft/Gun"));
}

}  // namespace
