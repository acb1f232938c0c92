// A mission from the real content played for a minute of game time with the AI flying both sides:
// kills happen, and the score follows the player's kills only.
#include <set>

#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "game/BattleCenter.h"
#include "game/CombatWorld.h"
#include "game/EnemyDead.h"
#include "game/FlightAI.h"
#include "game/FlightSystem.h"
#include "game/GameManager.h"
#include "game/Mainmeu.h"
#include "game/MotherShip.h"
#include "game/PlayerController.h"
#include "game/PlayerManager.h"
#include "game/Spawner.h"
#include "kit/DamageManager.h"
#include "kit/EnemySpawner.h"
#include "kit/KitBullet.h"
#include "kit/KitMissile.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "scenery/SceneryTypes.h"
#include "weapons/RayShoot.h"
#include "weapons/WeaponTypes.h"

using engine::Ref;
using engine::SceneObject;

namespace {

class BattleTest : public kosmara::testing::CombatWorld {
protected:
    BattleTest() {
        RegisterWeaponTypes(engine::TypeRegistry::Global());
        RegisterSceneryTypes(engine::TypeRegistry::Global());  // the missions' backdrop camera
    }

    // Opens the game scene on `mission` and runs until the bootstrap has placed it.
    void OpenMission(const std::string& mission) {
        Mainmeu::ActiveSceneName = mission;
        world->scenes().Load("GameScene");
        Frame();
        Frame();
        ASSERT_NE(world->FindFirst<GameManager>(), nullptr) << LogText();
        ASSERT_NE(world->FindFirst<PlayerController>(), nullptr) << LogText();
    }
};

TEST_F(BattleTest, AMinuteOfAIOnBothSidesMakesKillsAndTheScoreFollowsThePlayersOnes) {
    ASSERT_NO_FATAL_FAILURE(OpenMission("MainMenu"));
    SceneObject& player = world->FindFirst<PlayerController>()->object();
    FlightAI& pilot = player.AddComponent<FlightAI>();
    pilot.TargetTags = {"Enemy"};
    pilot.ShotSpeed = 0;  // its ray shots hit at once
    GameManager& game = *world->FindFirst<GameManager>();
    const Ref<SceneObject> playerRef(player);  // the craft may not survive the minute
    const int startHp = player.GetComponent<DamageManager>()->HP;

    std::vector<Ref<SceneObject>> enemies;
    std::set<uint32_t> seen;
    int enemyLosses = 0;
    int rayShots = 0;
    int enemyBullets = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Frame();
        // Every enemy that has been alive at some frame, and how many of them are gone.
        world->ForEachOfType(EnemyDead::StaticType(), false, [&](engine::Component* c) {
            if (seen.insert(c->object().id().index).second) enemies.emplace_back(c->object());
        });
        rayShots += static_cast<int>(world->FindAll<RayShoot>().size());
        enemyBullets += static_cast<int>(world->FindAll<KitBullet>().size());
    }
    for (const Ref<SceneObject>& e : enemies)
        if (!e) ++enemyLosses;

    EXPECT_GT(rayShots, 0);
    EXPECT_GT(enemyBullets, 0) << "the enemies never fired back";
    EXPECT_GE(game.Killed, 2) << "a minute of fighting should bring down fighters";
    EXPECT_LE(game.Killed, enemyLosses);
    EXPECT_EQ(game.Score, 250 * game.Killed);
    // The fight went both ways: the player's craft was hit (or lost).
    EXPECT_TRUE(!playerRef || playerRef->GetComponent<DamageManager>()->HP < startHp);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(BattleTest, KillsByAnAlliedAIDoNotScore) {
    ASSERT_NO_FATAL_FAILURE(OpenMission("MainMenu"));
    SceneObject& player = world->FindFirst<PlayerController>()->object();
    // The player's craft sits out of the fight far away; an allied AI craft takes on the fighters.
    player.transform().SetPosition(engine::Vector3(0, 5000, -5000));
    player.GetComponent<engine::RigidBody>()->SetPosition(engine::Vector3(0, 5000, -5000));
    const engine::SceneObject* fighter = world->resources().Load("Prefab/Craft/EnemyFighter");
    ASSERT_NE(fighter, nullptr);
    SceneObject* ally =
        world->Instantiate(fighter, engine::Vector3(0, 0, 300), engine::Quaternion::identity());
    ally->SetTag("Ally");
    ally->GetComponent<FlightAI>()->TargetTags = {"Enemy"};
    ally->GetComponent<DamageManager>()->HP = 100000;
    ally->GetComponentInChildren<WeaponLauncher>()->TargetTags = {"Enemy"};
    ally->GetComponentInChildren<WeaponLauncher>()->Projectile =
        const_cast<SceneObject*>(world->resources().Load("Prefab/Shots/RayShot"));
    ally->GetComponent<FlightAI>()->ShotSpeed = 0;
    ally->GetComponent<FlightAI>()->FireRange = 900;
    std::vector<Ref<SceneObject>> enemies;
    world->ForEachWithTag("Enemy", [&](SceneObject& o) { enemies.emplace_back(o); });
    ASSERT_EQ(enemies.size(), 3u);
    RunFor(60.0f);
    int losses = 0;
    for (const Ref<SceneObject>& e : enemies)
        if (!e) ++losses;
    EXPECT_GE(losses, 1) << "the allied craft should have shot some fighters down";
    GameManager& game = *world->FindFirst<GameManager>();
    EXPECT_EQ(game.Killed, 0);
    EXPECT_EQ(game.Score, 0);
}

struct MissionCase {
    const char* mission;
    int enemyCraft;  // craft carrying EnemyDead at the start
    bool carrier;
    bool spawner;
};

class MissionContentTest : public BattleTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(MissionContentTest, LoadsAndAssemblesItsCraft) {
    const MissionCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenMission(c.mission));
    Frame();
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_NE(world->FindFirst<BattleCenter>(), nullptr);
    // The player's craft: marked, tagged, armed with the ray gun and the missile pod, cockpit cameras
    // appended to the scene's view switcher after its own main camera.
    PlayerController& pc = *world->FindFirst<PlayerController>();
    SceneObject& player = pc.object();
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_NE(player.GetComponent<PlayerManager>(), nullptr);
    WeaponController& weapons = *player.GetComponent<WeaponController>();
    ASSERT_EQ(weapons.Launchers.size(), 2u);
    EXPECT_NE(weapons.Launchers[0]->Projectile->GetComponent<RayShoot>(), nullptr);
    EXPECT_NE(weapons.Launchers[1]->Projectile->GetComponent<KitMissile>(), nullptr);
    EXPECT_FALSE(weapons.Launchers[1]->InfiniteAmmo);
    EXPECT_GT(weapons.Launchers[1]->ReloadTime, 0.0f);
    ViewSwitcher& view = *world->FindFirst<ViewSwitcher>();
    ASSERT_EQ(view.Cameras.size(), 3u);
    EXPECT_EQ(view.Cameras[1]->name(), "Chase");
    EXPECT_EQ(view.Cameras[2]->name(), "Cockpit");
    // The enemy side.
    int enemies = 0;
    for (FlightAI* ai : world->FindAll<FlightAI>()) {
        EXPECT_EQ(ai->object().tag(), "Enemy");
        EXPECT_NE(ai->GetComponent<EnemyDead>(), nullptr);
        EXPECT_TRUE(ai->GetComponent<FlightSystem>()->AutoPilot);
        EXPECT_EQ(ai->Center.get(), world->FindFirst<BattleCenter>());
        ++enemies;
    }
    EXPECT_EQ(enemies, c.enemyCraft);
    MotherShip* carrier = world->FindFirst<MotherShip>();
    EXPECT_EQ(carrier != nullptr, c.carrier);
    if (carrier) {
        EXPECT_EQ(carrier->object().tag(), "Enemy");
        ASSERT_TRUE(carrier->enemySpawner);
        EXPECT_EQ(carrier->enemySpawner->object().tag(), "Enemy");
        ASSERT_EQ(carrier->weaponLaunchers.size(), 2u);
        for (const auto& l : carrier->weaponLaunchers)
            EXPECT_EQ(l->TargetTags[0], "Player");
        SceneObject* laser = world->Find("CarrierMission/Carrier/AALaser");
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->tag(), "Enemy");
    }
    EXPECT_EQ(world->FindFirst<Spawner>() != nullptr, c.spawner);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionContentTest,
                         ::testing::Values(MissionCase{"MainMenu", 3, false, false},
                                           MissionCase{"Mission1", 0, false, true},
                                           MissionCase{"Carrier", 2, true, false}),
                         [](const ::testing::TestParamInfo<MissionCase>& info) {
                             return info.param.mission;
                         });

}  // namespace
