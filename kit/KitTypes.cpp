// The kit's component types under their content names, with the methods messages and UI bindings call.
#include "kit/KitTypes.h"

#include "engine/core/TypeRegistry.h"
#include "kit/CockpitIndicator.h"
#include "kit/CursorLock.h"
#include "kit/DamageBase.h"
#include "kit/DamageManager.h"
#include "kit/EnemySpawner.h"
#include "kit/KitBullet.h"
#include "kit/KitMissile.h"
#include "kit/QuitGame.h"
#include "kit/Radar.h"
#include "kit/RadarBlip.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"

void RegisterKitTypes(engine::TypeRegistry& r) {
    r.Register<DamageBase>("DamageBase");
    r.Register<DamageManager>("DamageManager").Method("ApplyDamage", &DamageManager::ApplyDamage);
    // "LaunchWeapon" with no argument fires the current launcher, with an index that launcher.
    r.Register<WeaponController>("WeaponController")
        .Method("SwitchWeapon", &WeaponController::SwitchWeapon)
        .Method("LaunchWeapon", static_cast<void (WeaponController::*)()>(&WeaponController::LaunchWeapon))
        .Method("LaunchWeapon", static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon))
        .Method("LaunchWeaponAt",
                static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon));
    // Shoot reports whether it fired (the call's result; SendMessage drops it).
    r.Register<WeaponLauncher>("WeaponLauncher").Method("Shoot", &WeaponLauncher::Shoot);
    r.Register<KitBullet>("KitBullet");
    r.Register<KitMissile>("KitMissile");
    r.Register<EnemySpawner>("EnemySpawner");
    r.Register<CockpitIndicator>("CockpitIndicator");
    r.Register<Radar>("Radar");
    r.Register<RadarBlip>("RadarBlip");
    r.Register<ViewSwitcher>("ViewSwitcher")
        .Method("AddCamera", static_cast<void (ViewSwitcher::*)(engine::Ref<engine::SceneObject>)>(
                                 &ViewSwitcher::AddCamera))
        .Method("SwitchCamera", &ViewSwitcher::SwitchCamera)
        .Method("NextCamera", &ViewSwitcher::NextCamera);
    r.Register<CursorLock>("CursorLock").Method("SetLocked", &CursorLock::SetLocked);
    r.Register<QuitGame>("QuitGame").Method("Quit", &QuitGame::Quit);
}
