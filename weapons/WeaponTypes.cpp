// The weapons folder's component types under their content names.
#include "weapons/WeaponTypes.h"

#include "engine/core/TypeRegistry.h"
#include "weapons/RayShoot.h"

void RegisterWeaponTypes(engine::TypeRegistry& r) {
    r.Register<RayShoot>("RayShoot");
}
