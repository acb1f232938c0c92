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
#include "kit/Radar.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"

void RegisterKitTypes(engine::TypeRegistry& r) {
    r.Register<DamageBase>("DamageBase");
    r.Register<DamageManager>("DamageManager").Method("ApplyDamage", &DamageManager::ApplyDamage);
    r.Register<WeaponController>("WeaponController")
        .Method("SwitchWeapon", &WeaponController::SwitchWeapon)
        .Method("LaunchWeaponAt",
                static_cast<void (WeaponController::*)(int)>(&WeaponController::LaunchWeapon));
    // "LaunchWeapon" takes an optional index: none fires the current launcher.
    WeaponController::StaticType().methods["LaunchWeapon"] =
        [](engine::Component& c, const engine::MessageArg& arg, std::string& error) {
            auto& wc = static_cast<WeaponController&>(c);
            if (!arg.has_value()) {
                wc.LaunchWeapon();
                return true;
            }
            auto index = engine::ArgAs<int>(arg);
            if (!index) {
                error = "LaunchWeapon takes no argument or a launcher index (int)";
                return false;
            }
            wc.LaunchWeapon(*index);
            return true;
        };
    r.Register<WeaponLauncher>("WeaponLauncher");
    // Shoot reports whether it fired; by name the result is dropped.
    WeaponLauncher::StaticType().methods["Shoot"] = [](engine::Component& c, const engine::MessageArg&,
                                                       std::string&) {
        static_cast<WeaponLauncher&>(c).Shoot();
        return true;
    };
    r.Register<KitBullet>("KitBullet");
    r.Register<KitMissile>("KitMissile");
    r.Register<EnemySpawner>("EnemySpawner");
    r.Register<CockpitIndicator>("CockpitIndicator");
    r.Register<Radar>("Radar");
    r.Register<ViewSwitcher>("ViewSwitcher")
        .Method("AddCamera", static_cast<void (ViewSwitcher::*)(engine::Ref<engine::SceneObject>)>(
                                 &ViewSwitcher::AddCamera))
        .Method("SwitchCamera", &ViewSwitcher::SwitchCamera)
        .Method("NextCamera", &ViewSwitcher::NextCamera);
    r.Register<CursorLock>("CursorLock").Method("SetLocked", &CursorLock::SetLocked);
}
