// Enemy side and scoring: EnemyDead and PlayerDead, the carrier's tagging and arming, the periodic
// Spawner and GameObjectDieAfter.
#include <limits>
#include <set>

#include "CombatWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/EnemyDead.h"
#include "game/GameManager.h"
#include "game/GameObjectDieAfter.h"
#include "game/GameUI.h"
#include "game/MotherShip.h"
#include "game/Plane_AI.h"
#include "game/Plane_Player.h"
#include "game/PlayerDead.h"
#include "game/Spawner.h"
#include "kit/DamageManager.h"
#include "kit/EnemySpawner.h"
#include "kit/WeaponLauncher.h"
#include "support/CaseName.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Shared world for the enemy-side tests. A GameManager exists only once a test calls Game(), so
// the tests of kills and deaths without a manager simply never call it.
class EnemyForcesTest : public kosmara::testing::CombatWorld {
protected:
    // Creates the manager on the first call and returns the same one afterwards. Tests that need
    // counters call it before their first frame, because the manager's start zeroes Score and
    // Killed and would wipe values set earlier.
    GameManager& Game() {
        if (!game_) game_ = &MakeWith<GameManager>("GameManager");
        return *game_;
    }
    GameManager* game_ = nullptr;
};

// ---- EnemyDead

enum class Killer { Player, OtherEnemy, PlainObject, Destroyed, None };

// One kind of killer with the totals expected after a single OnDead. The name serves both the
// failure messages and the generated test name.
struct KillCase {
    const char* name;
    Killer killer;
    int score;
    int killed;
};

class EnemyDeadKillTest : public EnemyForcesTest, public ::testing::WithParamInterface<KillCase> {};

// The enemy keeps its default ScoreAdd, so the 250 expected for the player also pins that default.
// The other rows must leave both counters at 0 without logging an error.
TEST_P(EnemyDeadKillTest, OnlyKillsByThePlayersCraftCount) {
    const KillCase& c = GetParam();
    Game();
    SceneObject& enemy = MakeCraft<Plane_AI>("Enemy");
    enemy.AddComponent<EnemyDead>();
    // Stays empty for Killer::None, so that row sends OnDead with a reference that never pointed
    // at anything.
    Ref<SceneObject> killer;
    switch (c.killer) {
        case Killer::Player:
            killer = &MakeCraft<Plane_Player>("Player");
            break;
        case Killer::OtherEnemy:
            killer = &MakeCraft<Plane_AI>("Other");
            break;
        case Killer::PlainObject:
            killer = &Make("Turret");
            break;
        // The reference is taken before the object is destroyed, so the message carries a killer
        // that did exist and is now gone. That is a different case from an empty reference.
        case Killer::Destroyed: {
            SceneObject& gone = MakeCraft<Plane_Player>("Player");
            killer = &gone;
            world->DestroyImmediate(&gone);
            break;
        }
        case Killer::None:
            break;
    }
    // Lets the manager's start run before the kill; otherwise the zeroing would come afterwards
    // and hide the result.
    Frame();
    enemy.SendMessage("OnDead", killer);
    EXPECT_EQ(Game().Score, c.score) << c.name;
    EXPECT_EQ(Game().Killed, c.killed) << c.name;
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Killers, EnemyDeadKillTest,
                         ::testing::Values(KillCase{"player", Killer::Player, 250, 1},
                                           KillCase{"other enemy", Killer::OtherEnemy, 0, 0},
                                           KillCase{"plain object", Killer::PlainObject, 0, 0},
                                           KillCase{"destroyed killer", Killer::Destroyed, 0, 0},
                                           KillCase{"no killer", Killer::None, 0, 0}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             return kosmara::testing::CaseName(info.param.name);
                         });

// EnemyDead keeps no memory of having been counted: each OnDead adds ScoreAdd and one kill, here 2
// x 100 and 2. The enemy is a plain object, so the component needs no craft around it.
TEST_F(EnemyForcesTest, TwoOnDeadMessagesCountTwice) {
    Game();
    SceneObject& enemy = Make("Enemy");
    enemy.AddComponent<EnemyDead>().ScoreAdd = 100;
    SceneObject& player = MakeCraft<Plane_Player>("Player");
    Frame();
    enemy.SendMessage("OnDead", Ref<SceneObject>(player));
    enemy.SendMessage("OnDead", Ref<SceneObject>(player));
    EXPECT_EQ(Game().Score, 200);
    EXPECT_EQ(Game().Killed, 2);
}

// Pins the overflow behaviour of both counters: they wrap in two's complement instead of
// saturating.
TEST_F(EnemyForcesTest, CountersWrapAroundAsThirtyTwoBitIntsDo) {
    // Run under the undefined-behaviour sanitizer, a plain signed addition fails here.
    Game().Score = std::numeric_limits<int32_t>::max() - 100;
    Game().Killed = std::numeric_limits<int32_t>::max();
    SceneObject& enemy = Make("Enemy");
    enemy.AddComponent<EnemyDead>().ScoreAdd = 250;
    SceneObject& player = MakeCraft<Plane_Player>("Player");
    Frame();
    Game().Score = std::numeric_limits<int32_t>::max() - 100;  // the game's start zeroed them
    Game().Killed = std::numeric_limits<int32_t>::max();
    enemy.SendMessage("OnDead", Ref<SceneObject>(player));
    // The sum max - 100 + 250 is max + 150. The first step past max lands on min, and the other
    // 149 give min + 149. Killed goes from max to min in one step.
    EXPECT_EQ(Game().Score, std::numeric_limits<int32_t>::min() + 149);
    EXPECT_EQ(Game().Killed, std::numeric_limits<int32_t>::min());
    // Wraps the other way: min + 149 plus min lies 2^32 below 149, so the score comes back as
    // exactly 149.
    enemy.GetComponent<EnemyDead>()->ScoreAdd = std::numeric_limits<int32_t>::min();
    enemy.SendMessage("OnDead", Ref<SceneObject>(player));
    EXPECT_EQ(Game().Score, 149);
}

// Takes the whole route from ApplyDamage to the score instead of sending OnDead by hand, which
// shows that the damage manager passes on the object that dealt the lethal hit.
TEST_F(EnemyForcesTest, LethalHitFromThePlayerScoresThroughTheDamageManager) {
    Game();
    SceneObject& enemy = MakeCraft<Plane_AI>("Enemy");
    enemy.AddComponent<EnemyDead>();
    enemy.GetComponent<DamageManager>()->HP = 30;
    SceneObject& player = MakeCraft<Plane_Player>("Player");
    Frame();
    enemy.SendMessage("ApplyDamage", DamagePackage{20, Ref<SceneObject>(player)});
    // The first hit leaves 10 of the 30 HP, so nothing is counted yet. The second takes more than
    // what is left and kills.
    EXPECT_EQ(Game().Killed, 0);
    enemy.SendMessage("ApplyDamage", DamagePackage{20, Ref<SceneObject>(player)});
    Frame();
    EXPECT_EQ(Game().Score, 250);
    EXPECT_EQ(Game().Killed, 1);
    EXPECT_EQ(world->Find("Enemy"), nullptr);
}

// With no manager in the world there is nothing to read the score from, so the absence of logged
// errors is the whole check.
TEST_F(EnemyForcesTest, KillWithoutGameManagerIsNotCounted) {
    SceneObject& enemy = Make("Enemy");
    enemy.AddComponent<EnemyDead>();
    SceneObject& player = MakeCraft<Plane_Player>("Player");
    Frame();
    enemy.SendMessage("OnDead", Ref<SceneObject>(player));
    EXPECT_EQ(Errors(), 0);
}

// ---- PlayerDead

TEST_F(EnemyForcesTest, PlayerDeathCallsGameOver) {
    Game();
    GameUI& ui = MakeWith<GameUI>("HUD");
    SceneObject& player = MakeCraft<Plane_Player>("Player");
    ASSERT_NE(player.GetComponent<PlayerDead>(), nullptr);  // assembled by the marker
    Frame();
    EXPECT_EQ(ui.Mode, 0);
    // The killer is empty on purpose: the game ends however the player died. The change of the
    // HUD's Mode from 0 to 1 is what makes the game over visible here.
    player.SendMessage("OnDead", Ref<SceneObject>());
    EXPECT_EQ(ui.Mode, 1);
}

TEST_F(EnemyForcesTest, PlayerDeathWithoutGameManagerDoesNothing) {
    SceneObject& player = MakeCraft<Plane_Player>("Player");
    Frame();
    player.SendMessage("OnDead", Ref<SceneObject>());
    EXPECT_EQ(Errors(), 0);
}

// ---- MotherShip

class MotherShipTest : public EnemyForcesTest {
protected:
    // Builds a carrier with both tags set but runs no frame, so a test can still attach children.
    // The ship looks through its children in its first frame, and the object keeps its own default
    // tag until then.
    MotherShip& Carrier() {
        SceneObject& c = Make("Carrier");
        MotherShip& m = c.AddComponent<MotherShip>();
        m.Tag = "Enemy";
        m.TargetTag = "Player";
        return m;
    }
    SceneObject& Child(SceneObject& parent, const std::string& name) { return Make(name, &parent); }
    // Adds a launcher with the given target tags. The list may be empty, which is a case of its
    // own when the ship arms its guns.
    WeaponLauncher& Launcher(SceneObject& o, std::vector<std::string> tags) {
        WeaponLauncher& l = o.AddComponent<WeaponLauncher>();
        l.TargetTags = std::move(tags);
        return l;
    }
};

// A direct child gets the ship's tag if it has an EnemySpawner or is named AALaser. Hull has
// neither and must keep the default tag.
TEST_F(MotherShipTest, TagsItselfItsSpawnerAndAALasers) {
    MotherShip& m = Carrier();
    SceneObject& carrier = m.object();
    SceneObject& hangarA = Child(carrier, "HangarA");
    hangarA.AddComponent<EnemySpawner>();
    SceneObject& hull = Child(carrier, "Hull");
    SceneObject& laser = Child(carrier, "AALaser");
    // Begins like the laser's name but must stay untagged, which shows that the whole name is
    // compared and not just its beginning.
    SceneObject& laserish = Child(carrier, "AALaser2");
    SceneObject& hangarB = Child(carrier, "HangarB");
    EnemySpawner& last = hangarB.AddComponent<EnemySpawner>();
    Frame();
    EXPECT_EQ(carrier.tag(), "Enemy");
    EXPECT_EQ(hangarA.tag(), "Enemy");
    EXPECT_EQ(hangarB.tag(), "Enemy");
    EXPECT_EQ(laser.tag(), "Enemy");
    EXPECT_EQ(hull.tag(), "Untagged");
    EXPECT_EQ(laserish.tag(), "Untagged");
    EXPECT_EQ(m.enemySpawner.get(), &last);  // the last one found
}

// Each mount puts its launcher in a different place below the carrier, so a search that goes too
// deep or too wide shows up as an extra entry or a changed tag list.
TEST_F(MotherShipTest, ArmsOnlyLaunchersOnAChildsFirstChild) {
    MotherShip& m = Carrier();
    SceneObject& carrier = m.object();
    // 0: launcher on the first grandchild: armed, first tag replaced, the rest kept.
    SceneObject& mount0 = Child(carrier, "Mount0");
    WeaponLauncher& armed0 = Launcher(Child(mount0, "Gun"), {"Enemy", "Rock"});
    // 1: launcher deeper than the first grandchild: left alone.
    SceneObject& mount1 = Child(carrier, "Mount1");
    WeaponLauncher& deep = Launcher(Child(Child(mount1, "Arm"), "Gun"), {"Enemy"});
    // 2: launcher on the second grandchild only: left alone.
    SceneObject& mount2 = Child(carrier, "Mount2");
    // Takes the first place among the children of Mount2, which makes the gun added next the
    // second grandchild.
    Child(mount2, "Empty");
    WeaponLauncher& second = Launcher(Child(mount2, "Gun"), {"Enemy"});
    // 3: launcher on the child itself: left alone.
    WeaponLauncher& onChild = Launcher(Child(carrier, "Mount3"), {"Enemy"});
    // 4: an AALaser with a spawner and a launcher below meets all three rules.
    SceneObject& aa = Child(carrier, "AALaser");
    EnemySpawner& spawner = aa.AddComponent<EnemySpawner>();
    WeaponLauncher& armed4 = Launcher(Child(aa, "Gun"), {});
    Frame();
    // The armed launchers are listed in the order of the carrier's children, so Mount0 comes
    // before AALaser.
    ASSERT_EQ(m.weaponLaunchers.size(), 2u);
    EXPECT_EQ(m.weaponLaunchers[0].get(), &armed0);
    EXPECT_EQ(m.weaponLaunchers[1].get(), &armed4);
    EXPECT_EQ(armed0.TargetTags, (std::vector<std::string>{"Player", "Rock"}));
    // An empty tag list gets the target tag rather than being left unarmed.
    EXPECT_EQ(armed4.TargetTags, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(deep.TargetTags, (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(second.TargetTags, (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(onChild.TargetTags, (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(aa.tag(), "Enemy");
    EXPECT_EQ(m.enemySpawner.get(), &spawner);
}

// The children are gone through once, in the first frame. Anything attached to a running carrier
// has to be tagged and armed by whoever attaches it.
TEST_F(MotherShipTest, ChildrenAddedAfterTheFirstFrameAreLeftAlone) {
    MotherShip& m = Carrier();
    Frame();
    SceneObject& late = Child(m.object(), "AALaser");
    WeaponLauncher& gun = Launcher(Child(late, "Gun"), {"Enemy"});
    Frames(3);
    EXPECT_EQ(late.tag(), "Untagged");
    EXPECT_EQ(gun.TargetTags[0], "Enemy");
    EXPECT_TRUE(m.weaponLaunchers.empty());
}

// The search works on the scene as it is at the call, so no frame is needed. From the carrier at
// (10, 0, 0), Far is 90 away, both ties are 30 away, and Other is only 1 away but has the wrong
// tag.
TEST_F(MotherShipTest, FindClosestEnemy) {
    MotherShip& m = Carrier();
    m.object().transform().SetPosition(Vector3(10, 0, 0));
    EXPECT_EQ(m.FindClosestEnemy(), nullptr);
    SceneObject& far = Make("Far");
    far.SetTag("Player");
    far.transform().SetPosition(Vector3(100, 0, 0));
    SceneObject& tieA = Make("TieA");
    tieA.SetTag("Player");
    tieA.transform().SetPosition(Vector3(10, 30, 0));
    SceneObject& tieB = Make("TieB");
    tieB.SetTag("Player");
    tieB.transform().SetPosition(Vector3(10, 0, -30));
    SceneObject& other = Make("Other");
    other.SetTag("Enemy");
    other.transform().SetPosition(Vector3(11, 0, 0));
    EXPECT_EQ(m.FindClosestEnemy(), &tieA);  // equal distances: the first found stays
    // An inactive object drops out of the search, so the other one at distance 30 takes over.
    tieA.SetActive(false);
    EXPECT_EQ(m.FindClosestEnemy(), &tieB);
    (void)far;
}

// ---- Spawner

class SpawnerTest : public EnemyForcesTest {
protected:
    // Sets up a spawner at the given point. An interval of 0 leaves the default of ten frames in
    // force, and a radian of 0 puts copies straight above it. The template's three scale
    // components differ so that a test can tell which of them a copy took over.
    Spawner& MakeSpawner(const Vector3& at, float enemyCount, int interval, int radian) {
        SceneObject& drone = Template("Drone");
        drone.SetTag("Drone");
        drone.transform().SetLocalScale(Vector3(2, 3, 4));
        Spawner& s = MakeWith<Spawner>("Spawner");
        s.transform().SetPosition(at);
        s.Objectman = &drone.transform();
        s.enemyCount = enemyCount;
        s.timeSpawnMax = interval;
        s.radian = radian;
        return s;
    }
    // Counts by tag, as the spawner does, so strays with the tag are included. The template
    // carries the tag too but is not found, or the count could not be 0 before the first copy.
    int Alive() { return static_cast<int>(world->FindAllWithTag("Drone").size()); }
};

// The first copy appears on the tenth frame and the second ten frames later. Copies sit 20 above
// the spawner, so y goes from 1 to 21 while x and z stay the same.
TEST_F(SpawnerTest, DefaultIntervalIsTenFramesAndCopiesGoStraightAboveWithRadianZero) {
    MakeSpawner(Vector3(5, 1, -3), 100, 0, 0);
    Frames(9);
    EXPECT_EQ(Alive(), 0);
    Frame();
    ASSERT_EQ(Alive(), 1);
    SceneObject* copy = world->FindWithTag("Drone");
    EXPECT_EQ(copy->transform().position(), Vector3(5, 21, -3));
    EXPECT_EQ(copy->transform().rotation(), engine::Quaternion::identity());
    Frames(9);
    EXPECT_EQ(Alive(), 1);
    Frame();
    EXPECT_EQ(Alive(), 2);
    for (SceneObject* o : world->FindAllWithTag("Drone"))
        EXPECT_EQ(o->transform().position(), Vector3(5, 21, -3));
}

TEST_F(SpawnerTest, IntervalCountsFrames) {
    Spawner& s = MakeSpawner(Vector3(), 100, 3, 0);
    Frames(3);
    EXPECT_EQ(Alive(), 1);
    // The counter starts again from 0 when a copy is made, so the six further frames give exactly
    // two more copies at an interval of 3.
    EXPECT_EQ(s.timeSpawn, 0);
    Frames(6);
    EXPECT_EQ(Alive(), 3);
}

// The template's scale is (2, 3, 4), so a y and z of 2 can only come from its x. The copy's own x
// is a random whole number that ignores the template.
TEST_F(SpawnerTest, CopiesTakeTheirXScaleForYAndZ) {
    MakeSpawner(Vector3(), 100, 1, 0);
    Frames(200);
    std::set<int> widths;
    for (SceneObject* o : world->FindAllWithTag("Drone")) {
        const Vector3 s = o->transform().localScale();
        EXPECT_EQ(s.y, 2.0f);
        EXPECT_EQ(s.z, 2.0f);
        EXPECT_EQ(s.x, std::floor(s.x));
        EXPECT_GE(s.x, 5.0f);
        EXPECT_LE(s.x, 19.0f);
        widths.insert(static_cast<int>(s.x));
    }
    EXPECT_EQ(widths.size(), 15u);  // 5 to 19, all seen over 200 copies
}

// A radian of 3 gives whole offsets from -3 up to but not including 3. With 300 copies for six
// values, a missing one points to a wrong range and not to bad luck.
TEST_F(SpawnerTest, PlacementStaysInsideTheSquareWithTheUpperBoundExcluded) {
    MakeSpawner(Vector3(100, 0, 100), 1000, 1, 3);
    Frames(300);
    std::set<int> xs, zs;
    for (SceneObject* o : world->FindAllWithTag("Drone")) {
        const Vector3 p = o->transform().position();
        EXPECT_EQ(p.y, 20.0f);
        // With the spawner at 100 the positions stay positive, so the cast cannot round a negative
        // value toward zero and blur the lower edge.
        xs.insert(static_cast<int>(p.x) - 100);
        zs.insert(static_cast<int>(p.z) - 100);
    }
    EXPECT_EQ(xs, (std::set<int>{-3, -2, -1, 0, 1, 2}));
    EXPECT_EQ(zs, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

// A radian of -3 must give the same offsets as 3, from -3 to 2. The smallest int is the hard case,
// since its size does not fit in an int and plain negation would overflow.
TEST_F(SpawnerTest, ANegativeRadianSpreadsCopiesLikeItsSize) {
    struct Case {
        int radian;
        size_t atLeast;  // distinct x (and z) offsets expected over 300 copies
    };
    // Over so wide a range nearly every one of the 300 offsets is different; asking for 250 leaves
    // room for repeats.
    for (const Case c : {Case{-3, 6}, Case{std::numeric_limits<int32_t>::min(), 250}}) {
        // Each case needs its own world, or the first spawner and its copies would still be there
        // to be counted in the second.
        ResetWorld();
        MakeSpawner(Vector3(), 1000, 1, c.radian);
        Frames(300);
        std::set<float> xs, zs;
        for (SceneObject* o : world->FindAllWithTag("Drone")) {
            xs.insert(o->transform().position().x);
            zs.insert(o->transform().position().z);
        }
        EXPECT_GE(xs.size(), c.atLeast) << c.radian;
        EXPECT_GE(zs.size(), c.atLeast) << c.radian;
        if (c.radian == -3) {
            EXPECT_EQ(*xs.begin(), -3.0f);
            EXPECT_EQ(*xs.rbegin(), 2.0f);
        }
    }
}

TEST_F(SpawnerTest, FractionalTargetKeepsTheNextWholeNumberAlive) {
    MakeSpawner(Vector3(), 3.5f, 1, 0);
    Frames(100);
    EXPECT_EQ(Alive(), 4);  // 3 < 3.5 still spawns, 4 does not
}

TEST_F(SpawnerTest, CounterKeepsRunningSoALossIsReplacedOnTheNextFrame) {
    MakeSpawner(Vector3(), 1, 0, 0);
    // The only copy is made on frame 10. The counter goes on past the interval during the other 40
    // frames, because the target of one is already met.
    Frames(50);
    ASSERT_EQ(Alive(), 1);
    world->Destroy(world->FindWithTag("Drone"));
    Frame();  // destroyed at the end of this frame
    EXPECT_EQ(Alive(), 0);
    Frame();  // counted 0 with the interval long passed: replaced at once
    EXPECT_EQ(Alive(), 1);
}

TEST_F(SpawnerTest, CountsOtherObjectsCarryingTheTag) {
    MakeSpawner(Vector3(), 2, 1, 0);
    Make("Stray").SetTag("Drone");
    Frames(20);
    EXPECT_EQ(Alive(), 2);  // the stray and one copy
}

TEST_F(SpawnerTest, WithoutTemplateDoesNothing) {
    Spawner& s = MakeWith<Spawner>("Spawner");
    s.enemyCount = 5;
    Frames(30);
    // Without a template not even the counter runs, and the single object left in the world is the
    // spawner itself.
    EXPECT_EQ(s.timeSpawn, 0);
    EXPECT_EQ(world->objectCount(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SpawnerTest, HidesItsMarkerMesh) {
    // A target of 0 copies keeps the spawner from making anything, so the frame only shows what
    // happens to the mesh.
    Spawner& s = MakeSpawner(Vector3(), 0, 0, 0);
    auto& mesh = s.object().AddComponent<engine::MeshRenderer>();
    Frame();
    EXPECT_FALSE(mesh.enabled());
}

// ---- GameObjectDieAfter

TEST_F(EnemyForcesTest, DieAfterCountsFromTheFirstFrame) {
    constexpr float dt = 0.125f;  // exact in binary, so the frame that reaches the time is known
    Frames(8, dt);                // an object made later counts from its own first frame
    SceneObject& effect = Make("Effect");
    effect.AddComponent<GameObjectDieAfter>().dieAfterSeconds = 0.5f;
    // Turns false once the object is destroyed, which makes it possible to ask about the effect
    // after its end; the plain reference would dangle.
    Ref<SceneObject> ref(effect);
    Frames(4, dt);  // its first frame and three more: 0.375 s after the first
    EXPECT_TRUE(ref);
    Frame(dt);  // 0.5 s after its first frame
    EXPECT_FALSE(ref);
}

// The end is fixed in the first frame from the value held then. One second is eight frames of
// 0.125 s, so the object survives eight frames, the first included, and goes in the ninth,
// whatever is written to the field in between.
TEST_F(EnemyForcesTest, DieAfterIsNotPostponedByLaterFrames) {
    constexpr float dt = 0.125f;
    SceneObject& effect = Make("Effect");
    auto& die = effect.AddComponent<GameObjectDieAfter>();
    die.dieAfterSeconds = 1.0f;
    Ref<SceneObject> ref(effect);
    Frames(4, dt);
    die.dieAfterSeconds = 5.0f;  // a later, longer request does not postpone the first one
    Frames(4, dt);
    EXPECT_TRUE(ref);
    Frame(dt);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyForcesTest, DieAfterDefaultIsThreeSeconds) {
    SceneObject& effect = Make("Effect");
    EXPECT_EQ(effect.AddComponent<GameObjectDieAfter>().dieAfterSeconds, 3.0f);
    Ref<SceneObject> ref(effect);
    // The 24th frame is 2.875 s after the first, so the effect is still there; the 25th reaches 3
    // s.
    Frames(24, 0.125f);
    EXPECT_TRUE(ref);
    Frame(0.125f);
    EXPECT_FALSE(ref);
}

}  // namespace
