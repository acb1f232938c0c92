// Registration of the craft-and-combat component types.
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"

void RegisterCombatTypes(engine::TypeRegistry& r) { (void)r; }
