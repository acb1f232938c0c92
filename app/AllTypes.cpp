// Every folder's types, in dependency order (the game registers the engine, packages and kit).
#include "app/AllTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "weapons/WeaponTypes.h"

namespace kosmara::app {

void RegisterAllTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    RegisterGameTypes(r);
    RegisterWeaponTypes(r);
}

}  // namespace kosmara::app
