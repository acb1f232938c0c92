// A mission from the real content played for a minute of game time with the AI flying both sides:
// kills happen, and the score follows the player's kills only.
#include <set>

#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "game/CombatWorld.h"
#include "game/EnemyDead.h"
#include "game/FlightAI.h"
#include "game/GameManager.h"
#include "game/Mainmeu.h"
#include "game/PlayerController.h"
#include "kit/DamageManager.h"
#include "kit/KitBullet.h"
#include "kit/WeaponLauncher.h"
#include "weapons/RayShoot.h"
#include "weapons/WeaponTypes.h"

using engine::Ref;
using engine::SceneObject;

namespace {

class BattleTest : public kosmara::testing::CombatWorld {
protected:
    BattleTest() { RegisterWeaponTypes(engine::TypeRegistry::Global()); }
    ~BattleTest() override { Mainmeu::ResetActiveSceneName(); }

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
    OpenMission("Mission1");
    SceneObject& player = world->FindFirst<PlayerController>()->object();
    FlightAI& pilot = player.AddComponent<FlightAI>();
    pilot.TargetTags = {"Enemy"};
    pilot.ShotSpeed = 0;  // its ray shots hit at once
    GameManager& game = *world->FindFirst<GameManager>();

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
    // The spawner kept the fight going: more enemies took part than the three alive at a time.
    EXPECT_GT(enemies.size(), 3u);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(BattleTest, KillsByAnAlliedAIDoNotScore) {
    OpenMission("MainMenu");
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

}  // namespace
