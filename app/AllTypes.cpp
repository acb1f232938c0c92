// Every folder's types, in dependency order (the game registers the engine, packages and kit).
#include "app/AllTypes.h"

#include "craft/CraftTypes.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "props/PropsTypes.h"
#include "rover/RoverTypes.h"
#include "scenery/SceneryTypes.h"
#include "weapons/WeaponTypes.h"

namespace kosmara::app {

void RegisterAllTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    RegisterGameTypes(r);
    RegisterWeaponTypes(r);
    RegisterSceneryTypes(r);
    RegisterCraftTypes(r);
    RegisterRoverTypes(r);
    RegisterPropsTypes(r);
}

}  // namespace kosmara::app
