// TurretLookAt: firing on a click (projectile pose, push, recoil, sound, timed removal), the click
// skipping the frame's aim, and the two-axis aim with its rate and elevation limits.
#include "weapons/TurretLookAt.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "packages/tween/Tween.h"
#include "support/TestWorld.h"
#include "weapons/WeaponTypes.h"

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr const char* kOutOfReach = "Why you don't print this fucking message... i hate code";

class TurretTest : public kosmara::testing::TestWorld {
protected:
    TurretTest() {
        RegisterWeaponTypes(engine::TypeRegistry::Global());
        shell_ = SceneObject::CreateTemplate("Shell");
        engine::RigidBody& body = shell_->AddComponent<engine::RigidBody>();
        body.useGravity = false;
        body.mass = 2;
        shell_->AddComponent<engine::SphereCollider>().radius = 0.1f;
        clip_ = std::make_unique<engine::AudioClip>("Bang", 0.5f);
    }

    // A turret base at `at` with a gun 1 up and a muzzle 2 along the gun; a shot clip on its source.
    TurretLookAt& Turret(const std::string& name = "Turret", const Vector3& at = Vector3::zero()) {
        SceneObject& base = Make(name);
        base.transform().SetPosition(at);
        SceneObject& gun = Make("Gun", &base);
        gun.transform().SetLocalPosition(Vector3(0, 1, 0));
        SceneObject& muzzle = Make("Muzzle", &gun);
        muzzle.transform().SetLocalPosition(Vector3(0, 0, 2));
        engine::AudioSource& audio = base.AddComponent<engine::AudioSource>();
        audio.playOnAwake = false;
        audio.SetClip(clip_.get());
        TurretLookAt& t = base.AddComponent<TurretLookAt>();
        t.laserShoot = {shell_.get()};
        t.shootPosition = &muzzle.transform();
        t.gunGameobject = &gun.transform();
        return t;
    }
    engine::Transform& Target(const Vector3& at) {
        engine::Transform& t = Make("Target").transform();
        t.SetPosition(at);
        return t;
    }
    void Click() {
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
    }
    std::vector<SceneObject*> Shells() const { return world->FindAllByName("Shell"); }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const engine::LogEntry& e : world->log().Entries())
            n += e.message == text ? 1 : 0;
        return n;
    }
    static float Yaw(const engine::Transform& t) { return t.eulerAngles().y; }

    std::unique_ptr<SceneObject> shell_;
    std::unique_ptr<engine::AudioClip> clip_;
};

TEST_F(TurretTest, DefaultsAreTheDocumentedOnes) {
    TurretLookAt& t = MakeWith<TurretLookAt>();
    EXPECT_EQ(t.currentLaser, 0);
    EXPECT_EQ(t.shootSpeed, 1000.0f);
    EXPECT_EQ(t.projectileLifetime(), 5.0f);
    EXPECT_EQ(t.turretDegreesPerSecond, 45.0f);
    EXPECT_EQ(t.gunDegreesPerSecond, 45.0f);
    EXPECT_EQ(t.maxgunAngle, 45.0f);
    EXPECT_FLOAT_EQ(t.gunRecoil, 1.2f);
}

TEST_F(TurretTest, AClickFiresAShellFromTheMuzzleWithTheGunsRotationAndPushesItOnce) {
    TurretLookAt& t = Turret();
    t.gunGameobject->SetLocalRotation(Quaternion::Euler(-20, 0, 0));
    t.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    Click();
    std::vector<SceneObject*> shells = Shells();
    ASSERT_EQ(shells.size(), 1u);
    engine::Transform& s = shells[0]->transform();
    EXPECT_NEAR((s.position() - t.shootPosition->position()).Magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(s.rotation().ApproxEqual(t.gunGameobject->rotation()));
    EXPECT_TRUE(t.GetComponent<engine::AudioSource>()->isPlaying());

    // Force 1000 over one fixed step of a 2 kg body: 10 units per second along the shell's nose; the
    // push is not repeated.
    const Vector3 nose = s.forward();
    Frame(0.02f);
    engine::RigidBody& body = *shells[0]->GetComponent<engine::RigidBody>();
    EXPECT_NEAR((body.velocity() - nose * 10.0f).Magnitude(), 0.0f, 1e-3f);
    Frames(5, 0.02f);
    EXPECT_NEAR((body.velocity() - nose * 10.0f).Magnitude(), 0.0f, 1e-3f);
}

TEST_F(TurretTest, AShellWithoutABodyIsNotPushedAndAMissingTargetDoesNotStopFiring) {
    TurretLookAt& t = Turret();
    std::unique_ptr<SceneObject> bare = SceneObject::CreateTemplate("Bare");
    t.laserShoot = {bare.get()};
    Click();
    EXPECT_EQ(world->FindAllByName("Bare").size(), 1u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(TurretTest, AClickSkipsThatFramesAimOfEveryTurret) {
    TurretLookAt& a = Turret("A", Vector3(-5, 0, 0));
    TurretLookAt& b = Turret("B", Vector3(5, 0, 0));
    engine::Transform& target = Target(Vector3(0, 0, -20));  // behind both
    a.targetGameobject = &target;
    b.targetGameobject = &target;
    Frame();  // starts them; both turn 0.75 degrees
    const float yawA = Yaw(a.transform()), yawB = Yaw(b.transform());
    EXPECT_NE(yawA, 0.0f);
    Click();
    EXPECT_EQ(Yaw(a.transform()), yawA);
    EXPECT_EQ(Yaw(b.transform()), yawB);
    EXPECT_EQ(Shells().size(), 2u);
    Frame();
    EXPECT_NE(Yaw(a.transform()), yawA);
    EXPECT_NE(Yaw(b.transform()), yawB);
}

TEST_F(TurretTest, TheRestPositionIsTakenOnTheFirstFrame) {
    TurretLookAt& t = Turret();
    t.gunGameobject->SetLocalPosition(Vector3(0, 1, 0.5f));  // after creation, before the first frame
    t.gunGameobject->SetLocalRotation(Quaternion::Euler(-10, 0, 0));
    Frame();
    EXPECT_EQ(t.restPosition(), 0.5f);
    EXPECT_TRUE(t.gunStartRotation().ApproxEqual(Quaternion::Euler(-10, 0, 0)));
}

TEST_F(TurretTest, RecoilKicksBackOverOneSecondThenReturnsOverOneAndAHalf) {
    TurretLookAt& t = Turret();
    engine::Transform& gun = *t.gunGameobject;
    Click();
    RunFor(1.0f);
    EXPECT_NEAR(gun.localPosition().z, -1.2f, 1e-5f);
    EXPECT_TRUE(tween::Tween::IsTweening(gun, tween::TweenKind::LocalPositionZ)) << "the return";
    RunFor(1.25f);
    EXPECT_TRUE(tween::Tween::IsTweening(gun, tween::TweenKind::LocalPositionZ))
        << "the return takes 1.5 s, not 1.25";
    RunFor(0.25f);
    EXPECT_NEAR(gun.localPosition().z, 0.0f, 1e-5f);
    EXPECT_FALSE(tween::Tween::IsTweening(gun, tween::TweenKind::LocalPositionZ));
}

TEST_F(TurretTest, ASecondClickHalfASecondLaterIssuesTheRecoilAgain) {
    TurretLookAt& t = Turret();
    engine::Transform& gun = *t.gunGameobject;
    Click();
    RunFor(0.5f - 1.0f / 60.0f);
    Click();  // 0.5 s after the first
    // The first recoil was taken over: its completion (due 0.5 s from now) must not start the return,
    // so 1 s after the second click the gun has just reached the recoil position.
    RunFor(1.0f - 1.0f / 60.0f);
    EXPECT_NEAR(gun.localPosition().z, -1.2f, 1e-5f);
    RunFor(1.5f + 1.0f / 60.0f);  // the return starts advancing in the frame after the recoil ends
    EXPECT_NEAR(gun.localPosition().z, 0.0f, 1e-5f);
    EXPECT_EQ(Shells().size(), 2u);
}

TEST_F(TurretTest, ANegativeDelayRemovesTheShellAfterItsAbsoluteValue) {
    TurretLookAt& t = Turret();
    t.SetProjectileLifetime(-3);
    Click();
    Ref<SceneObject> shell(Shells().at(0));
    RunFor(2.9f);
    EXPECT_TRUE(shell);
    RunFor(0.2f);
    EXPECT_FALSE(shell);
}

TEST_F(TurretTest, TheRemovalWaitsGameTime) {
    TurretLookAt& t = Turret();
    t.SetProjectileLifetime(1);
    world->time().timeScale = 0.5f;
    Click();
    Ref<SceneObject> shell(Shells().at(0));
    Frames(90);  // 1.5 s of frames at half speed: 0.75 s of game time
    EXPECT_TRUE(shell);
    Frames(40);  // 1.08 s of game time
    EXPECT_FALSE(shell);
}

TEST_F(TurretTest, DestroyingTheTurretFirstLeavesTheShell) {
    TurretLookAt& t = Turret();
    t.SetProjectileLifetime(1);
    Click();
    Ref<SceneObject> shell(Shells().at(0));
    world->Destroy(&t.object());
    RunFor(2.0f);
    EXPECT_TRUE(shell);
}

// The base turns toward the target's foot point at no more than its rate and never past it.
TEST_F(TurretTest, TheBaseTurnsAtItsRateWithoutOvershoot) {
    TurretLookAt& t = Turret();
    t.targetGameobject = &Target(Vector3(10, 7, 10));  // 45 degrees to the right, a little above
    Frames(30);                                        // 0.5 s at 45 degrees per second
    EXPECT_NEAR(Yaw(t.transform()), 22.5f, 1e-2f);
    EXPECT_NEAR(t.transform().eulerAngles().x, 0.0f, 1e-3f) << "the base stays in its plane";
    Frames(60);
    EXPECT_NEAR(Yaw(t.transform()), 45.0f, 1e-3f);
}

TEST_F(TurretTest, TheGunElevatesTowardTheTargetsHeightAtItsRate) {
    struct Case {
        const char* name;
        Vector3 baseEuler;  // the base's rotation
        float above;        // the target's height along the base's up axis, 10 ahead
        float elevation;    // expected final gun pitch up, degrees
    };
    const float e = std::atan2(4.0f, 10.0f) * engine::Mathf::Rad2Deg;  // 4 above over 10 away
    const Case cases[] = {
        {"upright", Vector3(0, 0, 0), 4, e},
        {"below", Vector3(0, 0, 0), -4, -e},
        // Rolled onto its side: "above" is measured along the base's own up axis.
        {"rolled", Vector3(0, 0, 90), 4, e},
    };
    for (const Case& c : cases) {
        ResetWorld();
        TurretLookAt& t = Turret();
        t.transform().SetRotation(Quaternion::Euler(c.baseEuler));
        t.targetGameobject = &Target(t.transform().up() * c.above + Vector3(0, 0, 10));
        Frames(12);  // 0.2 s: 9 degrees at most
        const Quaternion goal = Quaternion::Euler(-c.elevation, 0, 0);
        const float moved = Quaternion::Angle(Quaternion::identity(), t.gunGameobject->localRotation());
        EXPECT_NEAR(moved, std::min(9.0f, std::fabs(c.elevation)), 1e-2f) << c.name;
        Frames(60);
        EXPECT_TRUE(t.gunGameobject->localRotation().ApproxEqual(goal, 1e-2f)) << c.name;
        EXPECT_EQ(LogCount(kOutOfReach), 0) << c.name;
    }
}

TEST_F(TurretTest, ATargetBeyondTheGunsReachHoldsTheGunAndLogsEveryFrame) {
    TurretLookAt& t = Turret();
    // 60 degrees above the base's plane; the limit is 45.
    const float r = 10.0f;
    t.targetGameobject = &Target(Vector3(0, r * std::tan(60.0f * engine::Mathf::Deg2Rad), r));
    Frames(20);
    EXPECT_TRUE(t.gunGameobject->localRotation().ApproxEqual(Quaternion::identity(), 1e-4f));
    EXPECT_EQ(LogCount(kOutOfReach), 20);
    EXPECT_TRUE(LogHas(engine::LogLevel::Info, kOutOfReach));
    // Brought down within reach, the gun follows again and the line stops.
    t.targetGameobject->SetPosition(Vector3(0, 3, 10));
    Frames(5);
    EXPECT_EQ(LogCount(kOutOfReach), 20);
    EXPECT_FALSE(t.gunGameobject->localRotation().ApproxEqual(Quaternion::identity(), 1e-4f));
}

// The reach is inclusive: a target whose elevation is exactly maxgunAngle is followed.
TEST_F(TurretTest, ATargetExactlyAtTheGunsReachIsFollowed) {
    TurretLookAt& t = Turret();
    t.targetGameobject = &Target(Vector3(0, 4, 10));
    // The very angle the turret computes for this target (4 above over 10 away, from an upright base).
    t.maxgunAngle =
        Quaternion::Angle(Quaternion::identity(), Quaternion::LookRotation(Vector3(0, 4, 10), Vector3::up()));
    Frames(5);
    EXPECT_EQ(LogCount(kOutOfReach), 0);
    EXPECT_FALSE(t.gunGameobject->localRotation().ApproxEqual(Quaternion::identity(), 1e-4f));
}

TEST_F(TurretTest, AnUnsetGunIsAnErrorNamingTheTurretAndTheGameGoesOn) {
    TurretLookAt& t = Turret();
    t.gunGameobject = nullptr;
    t.targetGameobject = &Target(Vector3(0, 0, 10));
    Click();
    Frames(2);
    EXPECT_GE(Errors(), 1);
    EXPECT_NE(LogText().find("TurretLookAt"), std::string::npos) << LogText();
}

}  // namespace
