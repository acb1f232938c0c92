// Registration of the craft-and-combat component types, their requirements and their methods by name.
//
// The requirements assemble a craft from one marker: Plane_Player -> PlayerManager -> PlayerController
// -> FlightSystem -> rigid body, collider, damage manager, weapon controller; Plane_AI -> FlightAI ->
// FlightSystem.
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/BattleCenter.h"
#include "game/EnemyDead.h"
#include "game/FlightAI.h"
#include "game/FlightOnDead.h"
#include "game/FlightSystem.h"
#include "game/GameObjectDieAfter.h"
#include "game/GameTypes.h"
#include "game/HPControl.h"
#include "game/MotherShip.h"
#include "game/Plane_AI.h"
#include "game/Plane_Player.h"
#include "game/PlayerController.h"
#include "game/PlayerDead.h"
#include "game/PlayerManager.h"
#include "game/Spawner.h"
#include "kit/CockpitIndicator.h"
#include "kit/DamageManager.h"
#include "kit/Radar.h"
#include "kit/WeaponController.h"

// Binds the craft and combat classes to name strings, together with the components each needs
// beside it and the methods callable by name. RegisterGameTypes runs it last, after the engine and
// kit types named in the requirements. Renaming a C++ method leaves by-name callers working as
// long as its string stays.
void RegisterCombatTypes(engine::TypeRegistry& r) {
    // SpeedUp is overloaded, so its bare address would be ambiguous; each cast picks one
    // signature.
    r.Register<FlightSystem>("FlightSystem")
        .Requires<engine::RigidBody, engine::Collider, DamageManager, WeaponController>()
        .Method("AxisControl", &FlightSystem::AxisControl)
        .Method("TurnControl", &FlightSystem::TurnControl)
        // No amount is the AI's full push.
        .Method("SpeedUp", static_cast<void (FlightSystem::*)()>(&FlightSystem::SpeedUp))
        .Method("SpeedUp", static_cast<void (FlightSystem::*)(float)>(&FlightSystem::SpeedUp));
    // OnStart sets AutoPilot on this FlightSystem; without one, OnUpdate returns before it picks a
    // target or steers.
    r.Register<FlightAI>("FlightAI").Requires<FlightSystem>();
    r.Register<PlayerController>("PlayerController")
        .Requires<FlightSystem>()
        .Method("FireOn", &PlayerController::FireOn)
        .Method("FireOff", &PlayerController::FireOff)
        .Method("ChangeWeapon", &PlayerController::ChangeWeapon);
    // The pointer is to a virtual method, so calling it on an EnemyDead runs the scoring override.
    r.Register<FlightOnDead>("FlightOnDead").Method("OnDead", &FlightOnDead::OnDead);
    r.Register<EnemyDead>("EnemyDead");
    r.Register<PlayerDead>("PlayerDead");
    // EnemyDead takes a PlayerManager on the killer as proof of a player kill, so adding one to
    // another craft would make its kills score too.
    r.Register<PlayerManager>("PlayerManager")
        .Requires<PlayerController, CockpitIndicator, Radar, PlayerDead>();
    r.Register<Plane_Player>("Plane_Player").Requires<PlayerManager>();
    r.Register<Plane_AI>("Plane_AI").Requires<FlightAI>();
    r.Register<HPControl>("HPControl");
    r.Register<BattleCenter>("BattleCenter");
    r.Register<MotherShip>("MotherShip");
    r.Register<Spawner>("Spawner");
    r.Register<GameObjectDieAfter>("GameObjectDieAfter");
}
