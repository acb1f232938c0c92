// Registration of the game's component types, and of everything below the game it runs on.
#pragma once

namespace engine {
class TypeRegistry;
}

// The game flow: menu, mission loading, HUD and game over, control settings, adverts.
void RegisterGameFlowTypes(engine::TypeRegistry& r);
// Craft and combat: flight model, player craft, enemies and scoring.
void RegisterCombatTypes(engine::TypeRegistry& r);
// The engine's, the packages', the kit's and the game's types, in dependency order.
void RegisterGameTypes(engine::TypeRegistry& r);
