// FlightAI: start-up, target picking by tag and range on an interval, lead pursuit with speed-up,
// firing inside the cone and range only, and patrol around the battle centre.
#include "game/FlightAI.h"

#include "CombatWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/BattleCenter.h"
#include "game/FlightSystem.h"
#include "game/Plane_AI.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "support/CaseName.h"

using engine::Quaternion;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;

namespace {

class FlightAITest : public kosmara::testing::CombatWorld {
protected:
    // An AI craft with one gun whose shots are empty objects named "Shot".
    FlightAI& Pilot(const Vector3& at = {}, const Quaternion& rotation = Quaternion::identity()) {
        // The gun has endless ammunition and no pause between shots, so whether a shot appears
        // depends only on the pilot's decision to fire.
        SceneObject& craft = MakeCraft<Plane_AI>("Pilot", at, rotation);
        SceneObject& shot = Template("Shot");
        SceneObject& gun = Make("Gun", &craft);
        WeaponLauncher& l = gun.AddComponent<WeaponLauncher>();
        l.Projectile = &shot;
        l.InfiniteAmmo = true;
        l.FireInterval = 0;
        return *craft.GetComponent<FlightAI>();
    }
    // A bare object with a tag and a position. It has no body, so it stays where it is put and
    // gives the pilot no velocity to lead.
    SceneObject& Target(const std::string& name, const Vector3& at, const std::string& tag = "Player") {
        SceneObject& o = Make(name);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        return o;
    }
    // The template has the same name but is not counted, or the cases that expect no shot could
    // never pass.
    int Shots() { return static_cast<int>(world->FindAllByName("Shot").size()); }
    static FlightSystem& Flight(FlightAI& ai) { return *ai.GetComponent<FlightSystem>(); }
};

// Two centres are in the scene and the pilot was given none, so it takes the first one found.
TEST_F(FlightAITest, StartPutsTheCraftOnAutopilotAroundTheFirstBattleCenter) {
    SceneObject& centre = Make("Centre");
    centre.transform().SetPosition(Vector3(0, 0, 900));
    centre.AddComponent<BattleCenter>();
    Make("Second").AddComponent<BattleCenter>();
    FlightAI& ai = Pilot();
    Frame();
    EXPECT_TRUE(Flight(ai).AutoPilot);
    EXPECT_EQ(ai.Center.get(), centre.GetComponent<BattleCenter>());
    EXPECT_EQ(ai.centre(), Vector3(0, 0, 900));
}

TEST_F(FlightAITest, KeepsAPresetBattleCenterAndFollowsItsWorldPosition) {
    Make("First").AddComponent<BattleCenter>();
    SceneObject& parent = Make("Fleet");
    parent.transform().SetPosition(Vector3(100, 0, 0));
    SceneObject& mine = Make("Mine", &parent);
    mine.transform().SetLocalPosition(Vector3(0, 50, 0));
    BattleCenter& preset = mine.AddComponent<BattleCenter>();
    FlightAI& ai = Pilot();
    // Set before the first frame, so that start finds a centre already chosen and does not replace
    // it with the first in the scene.
    ai.Center = &preset;
    Frame();
    EXPECT_EQ(ai.Center.get(), &preset);
    EXPECT_EQ(ai.centre(), Vector3(100, 50, 0));
    parent.transform().SetPosition(Vector3(-300, 0, 0));
    Frame();
    // The centre is read from the world position again as the fleet moves: the parent at (-300, 0,
    // 0) plus the local (0, 50, 0).
    EXPECT_EQ(ai.centre(), Vector3(-300, 50, 0));
}

// Near wins at 300 against 600 for Far. The object at 50 has a tag that is not on the list, and
// the one at 1001 is just past the range of 1000.
TEST_F(FlightAITest, PicksTheNearestObjectWithOneOfItsTagsWithinRange) {
    FlightAI& ai = Pilot();
    ai.TargetTags = {"Player", "Ally"};
    ai.TargetRange = 1000;
    Target("Far", Vector3(0, 0, 600));
    SceneObject& near = Target("Near", Vector3(300, 0, 0), "Ally");
    Target("Closer but other tag", Vector3(0, 50, 0), "Enemy");
    Target("Out of range", Vector3(0, 0, -1001));
    Frame();
    EXPECT_EQ(ai.target(), &near);
    EXPECT_TRUE(ai.attacking());
}

TEST_F(FlightAITest, NothingInRangeMeansPatrol) {
    FlightAI& ai = Pilot();
    ai.TargetRange = 500;
    Target("Far", Vector3(0, 0, 800));
    Frame();
    EXPECT_EQ(ai.target(), nullptr);
    EXPECT_FALSE(ai.attacking());
    // Patrolling uses the same steering as attacking, so the autopilot still follows a point even
    // though there is no target.
    EXPECT_TRUE(Flight(ai).FollowTarget);
}

TEST_F(FlightAITest, TargetsArePickedAgainOnlyOnTheInterval) {
    FlightAI& ai = Pilot();
    ai.RepickInterval = 0.5f;
    SceneObject& first = Target("First", Vector3(0, 0, 800));
    Frame();
    ASSERT_EQ(ai.target(), &first);
    SceneObject& nearer = Target("Nearer", Vector3(0, 0, 100));
    // No scene search until the pick is due: the first target stays.
    const double due = ai.nextPickTime();
    ASSERT_LE(due, world->time().nowPrecise() + 0.5);
    // Stops about one frame of 1/60 s short of the due time, so that each pass is certain to lie
    // before the next pick.
    while (world->time().nowPrecise() + 1.0 / 60 < due) {
        Frame();
        ASSERT_EQ(ai.target(), &first);
    }
    Frames(2);
    EXPECT_EQ(ai.target(), &nearer);
    // The following pick is set half an interval of a second later, with two frames of tolerance
    // because a pick can only happen on a frame.
    EXPECT_NEAR(ai.nextPickTime() - due, 0.5, 1.0 / 30);
}

TEST_F(FlightAITest, LostTargetFallsBackToPatrolUntilTheNextPick) {
    FlightAI& ai = Pilot();
    SceneObject& t = Target("T", Vector3(0, 0, 800));
    Frame();
    ASSERT_TRUE(ai.attacking());
    world->Destroy(&t);
    Frame();
    // The object is only removed at the end of the frame before, so it takes this one for the
    // pilot to notice the loss.
    Frame();
    EXPECT_FALSE(ai.attacking());
    EXPECT_EQ(ai.target(), nullptr);
}

// The aim point is the target's position plus its velocity times the shot's flight time. At 600
// units and a shot speed of 500 that is about 1.2 s, below the cap of 1.5, so the first check can
// compare against an uncapped lead.
TEST_F(FlightAITest, AimsAheadOfAMovingTargetBySpeedAndShotTimeUpToTheLeadCap) {
    FlightAI& ai = Pilot();
    ai.ShotSpeed = 500;
    ai.MaxLeadTime = 1.5f;
    // Turned to fly along +x, across the pilot's line of sight, where a wrong lead moves the aim
    // point the most.
    SceneObject& t = MakeCraft<FlightSystem>("Runner", Vector3(0, 0, 600), Quaternion::Euler(0, 90, 0));
    t.SetTag("Player");
    RigidBody& body = *t.GetComponent<RigidBody>();
    auto expectedAim = [&](float maxLead) {
        const Vector3 there = t.transform().position();
        const float lead = std::fmin((there - ai.transform().position()).Magnitude() / 500.0f, maxLead);
        return there + body.velocity() * lead;
    };
    Frames(4);
    // Makes sure the runner is really moving; with hardly any speed the lead would vanish and the
    // comparison would prove nothing.
    ASSERT_GT(body.velocity().x, 50.0f);
    EXPECT_NEAR((Flight(ai).PositionTarget - expectedAim(1e9f)).Magnitude(), 0.0f, 0.01f);
    EXPECT_TRUE(Flight(ai).FollowTarget);
    ai.MaxLeadTime = 0.25f;  // well below the shot's flight time
    Frame();
    EXPECT_NEAR((Flight(ai).PositionTarget - expectedAim(0.25f)).Magnitude(), 0.0f, 0.01f);
}

// MoveSpeed starts at 10 and relaxes toward 50, reaching about 35 after one second. A value above
// 55 is therefore possible only through speeding up, while the idle craft must stay below 45.
TEST_F(FlightAITest, SpeedsUpWhileAttacking) {
    FlightAI& attacker = Pilot();
    Target("T", Vector3(0, 0, 1500));
    SceneObject& idle = MakeCraft<Plane_AI>("Idle", Vector3(5000, 0, 0));
    RunFor(1.0f);
    EXPECT_TRUE(attacker.attacking());
    EXPECT_GT(Flight(attacker).moveSpeed(), 55.0f);
    EXPECT_LT(idle.GetComponent<FlightSystem>()->moveSpeed(), 45.0f);
}

struct FireCase {
    const char* name;
    Vector3 target;
    bool fires;
};

class FlightAIFireTest : public FlightAITest, public ::testing::WithParamInterface<FireCase> {};

// A single frame decides each case, before the craft can turn far enough to bring a target at the
// side or behind into its sights.
TEST_P(FlightAIFireTest, FiresOnlyInsideTheConeAndRange) {
    const FireCase& c = GetParam();
    FlightAI& ai = Pilot();
    ai.FireRange = 700;
    ai.FireAngle = 8;
    ai.ShotSpeed = 0;  // a still target: aim straight at it
    Target("T", c.target);
    Frame();
    EXPECT_EQ(Shots() > 0, c.fires) << c.name;
}

// An offset of 0.13 of the distance is about 7.4 degrees and one of 0.16 about 9.1, so the two
// cases lie closely around the cone's 8 degrees. The last target is dead ahead but 20 units past
// the fire range.
INSTANTIATE_TEST_SUITE_P(Cone, FlightAIFireTest,
                         ::testing::Values(FireCase{"dead ahead", {0, 0, 300}, true},
                                           FireCase{"just inside the cone", {0, 300 * 0.13f, 300}, true},
                                           FireCase{"outside the cone", {0, 300 * 0.16f, 300}, false},
                                           FireCase{"beside", {300, 0, 0}, false},
                                           FireCase{"behind", {0, 0, -300}, false},
                                           FireCase{"beyond fire range", {0, 0, 720}, false}),
                         [](const ::testing::TestParamInfo<FireCase>& info) {
                             return kosmara::testing::CaseName(info.param.name);
                         });

TEST_F(FlightAITest, PatrolPointsLieAroundTheCentre) {
    SceneObject& centre = Make("Centre");
    centre.transform().SetPosition(Vector3(2000, 0, 0));
    centre.AddComponent<BattleCenter>();
    FlightAI& ai = Pilot();
    ai.PatrolRadius = 300;
    ai.PatrolHeight = 100;
    // Thirty seconds in all, enough to cover the 2000 units to the centre and to draw several
    // patrol points on the way.
    for (int i = 0; i < 60; ++i) {
        RunFor(0.5f);
        const Vector3 d = ai.patrolPoint() - Vector3(2000, 0, 0);
        ASSERT_LE(std::fabs(d.y), 100.0f);
        // Dividing by the radius and the height turns the flattened patrol area into a unit ball,
        // so one length check covers all three axes; the small extra allows for rounding.
        ASSERT_LE(Vector3(d.x / 300, d.y / 100, d.z / 300).Magnitude(), 1.0f + 1e-4f);
        ASSERT_EQ(Flight(ai).PositionTarget, ai.patrolPoint());
    }
    // It got there: the craft now flies inside the patrol area.
    EXPECT_LT((ai.transform().position() - Vector3(2000, 0, 0)).Magnitude(), 600.0f);
}

TEST_F(FlightAITest, ChasesDownAStraightFlyingTargetAndFires) {
    FlightAI& ai = Pilot();
    SceneObject& t = MakeCraft<FlightSystem>("Runner", Vector3(600, 100, 600), Quaternion::Euler(0, 90, 0));
    t.SetTag("Player");
    int firstShotFrame = -1;
    // Gives the pilot up to 20 seconds at 60 frames a second and stops at the first shot.
    for (int i = 0; i < 60 * 20 && firstShotFrame < 0; ++i) {
        Frame();
        if (Shots() > 0) firstShotFrame = i;
    }
    EXPECT_GE(firstShotFrame, 0) << "never got the runner in its sights";
    EXPECT_TRUE(ai.attacking());
}

TEST_F(FlightAITest, SwingsItsGunOntoTheAimPointBeforeFiring) {
    FlightAI& ai = Pilot();
    ai.ShotSpeed = 0;
    const engine::Vector3 at(0, 300 * 0.1f, 300);  // about 5.7 degrees above the nose
    Target("T", at);
    Frame();
    // With no pause between shots the gun fires once per frame, so one frame gives exactly one.
    ASSERT_EQ(Shots(), 1);
    WeaponLauncher& gun = *ai.object().GetComponentInChildren<WeaponLauncher>();
    EXPECT_NEAR(Vector3::Angle(gun.transform().forward(), at - gun.transform().position()), 0.0f, 0.01f);
    ai.AimGuns = false;
    // The gun still points where it was swung, so it is put back by hand; after that it must stay
    // in line with the nose while AimGuns is off.
    gun.transform().SetLocalRotation(Quaternion::identity());
    Frame();
    EXPECT_NEAR(Vector3::Angle(gun.transform().forward(), ai.transform().forward()), 0.0f, 0.01f);
}

TEST_F(FlightAITest, BreaksAwayRatherThanRamming) {
    FlightAI& ai = Pilot();
    ai.BreakDistance = 60;
    ai.BreakTime = 2;
    // At 50 units the target is already inside the break distance of 60, so the very first frame
    // starts the break.
    Target("T", Vector3(0, 0, 50));
    Frame();
    EXPECT_FALSE(ai.attacking());
    // It heads for a point well ahead, not for the target.
    const Vector3 goal = Flight(ai).PositionTarget;
    EXPECT_GT(goal.z, ai.PatrolRadius * 0.4f);
    RunFor(1.0f);
    EXPECT_FALSE(ai.attacking());
    // One second into a break of two, the goal is still the point chosen at its start. It is not
    // recomputed as the craft moves.
    EXPECT_EQ(Flight(ai).PositionTarget, goal);
    RunFor(1.5f);  // the break is over and the target is far enough behind to come round for it
    EXPECT_TRUE(ai.attacking());
}

// A target straight behind is 180 degrees off the nose, well over the 90 that count as a turn
// fight. A break distance of 0 rules out the other reason to break, and the long interval keeps a
// new pick from interfering.
TEST_F(FlightAITest, AStalemateTurningCircleEndsInABreak) {
    FlightAI& ai = Pilot();
    ai.TurnFightAngle = 90;
    ai.TurnFightTime = 1;
    ai.BreakDistance = 0;
    ai.RepickInterval = 100;
    // A target that stays right behind the craft whatever it does.
    SceneObject& t = Target("Shadow", Vector3(0, 0, -300));
    // Fifty frames are about 0.83 s, still under the limit of 1 s; the twenty that follow bring it
    // to about 1.17 s, past the limit.
    for (int i = 0; i < 50; ++i) {
        t.transform().SetPosition(ai.transform().position() - ai.transform().forward() * 300);
        Frame();
        ASSERT_TRUE(ai.attacking()) << "frame " << i;
    }
    for (int i = 0; i < 20; ++i) {
        t.transform().SetPosition(ai.transform().position() - ai.transform().forward() * 300);
        Frame();
    }
    EXPECT_FALSE(ai.attacking());
}

TEST_F(FlightAITest, SlowsDownToTurnWhenTheTargetIsFarOffTheNose) {
    FlightAI& ai = Pilot();
    // The target lies about 112 degrees off the nose, beyond the 60 up to which the pilot speeds
    // up. The turn fight time is set high so that no break can end the attack during the test.
    ai.BoostAngle = 60;
    ai.TurnFightTime = 100;
    Target("Behind", Vector3(500, 0, -200));
    RunFor(0.2f);
    ASSERT_TRUE(ai.attacking());
    // Never sped up: MoveSpeed only relaxed from 10 toward Speed (17.3 after ten steps).
    EXPECT_LT(Flight(ai).moveSpeed(), 20.0f);
}

}  // namespace
