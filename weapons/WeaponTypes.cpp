// The weapons folder's component types under their content names.
#include "weapons/WeaponTypes.h"

#include "engine/core/TypeRegistry.h"
#include "weapons/LaserDying.h"
#include "weapons/LaserImpact.h"
#include "weapons/LaserLight.h"
#include "weapons/LaserShoot.h"
#include "weapons/RayShoot.h"
#include "weapons/TurretLookAt.h"

// Binds each weapon class to a string key in the caller's registry; the strings are independent of
// the C++ identifiers, so renaming a class does not change its key.
void RegisterWeaponTypes(engine::TypeRegistry& r) {
    r.Register<RayShoot>("RayShoot");
    // EndAnim has to stay accessible from outside the class, since its address is taken here.
    r.Register<TurretLookAt>("TurretLookAt").Method("EndAnim", &TurretLookAt::EndAnim);
    r.Register<LaserShoot>("LaserShoot");
    r.Register<LaserImpact>("LaserImpact");
    r.Register<LaserDying>("LaserDying").Method("KillGameObject", &LaserDying::KillGameObject);
    r.Register<LaserLight>("LaserLight");
}
