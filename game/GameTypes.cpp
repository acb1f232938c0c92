// Registration of every type a game world needs, from the engine up to the game.
#include "game/GameTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "kit/KitTypes.h"
#include "packages/PackageTypes.h"

void RegisterGameTypes(engine::TypeRegistry& r) {
    engine::RegisterEngineTypes(r);
    RegisterPackageTypes(r);
    RegisterKitTypes(r);
    RegisterGameFlowTypes(r);
    RegisterCombatTypes(r);
}
