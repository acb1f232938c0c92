// Weapon controller: launching and switching among the craft's launchers.
#include "kit/WeaponController.h"

#include "engine/core/SceneObject.h"
#include "kit/WeaponLauncher.h"

void WeaponController::OnStart() {
    // A list with entries is kept as it stands, even if some of them are unset.
    if (!Launchers.empty()) return;
    for (WeaponLauncher* l : object().GetComponentsInChildren<WeaponLauncher>(true))
        Launchers.emplace_back(l);
}

void WeaponController::LaunchWeapon() {
    LaunchWeapon(CurrentIndex);
}

void WeaponController::LaunchWeapon(int index) {
    if (index < 0 || index >= static_cast<int>(Launchers.size())) return;
    // The result of Shoot is dropped, so callers are not told whether a shot left.
    if (WeaponLauncher* l = Launchers[static_cast<size_t>(index)].get()) l->Shoot();
}

// With three launchers the index runs 0, 1, 2, 0. With an empty list it goes to 1 and straight
// back to 0, which the range checks in LaunchWeapon and CurrentLauncher then reject.
void WeaponController::SwitchWeapon() {
    ++CurrentIndex;
    if (CurrentIndex >= static_cast<int>(Launchers.size())) CurrentIndex = 0;
}

WeaponLauncher* WeaponController::CurrentLauncher() const {
    if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Launchers.size())) return nullptr;
    return Launchers[static_cast<size_t>(CurrentIndex)].get();
}

void WeaponController::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Launchers", Launchers,
      "The craft's launchers; empty: every launcher below the object, found at start");
    f("CurrentIndex", CurrentIndex, "Index in Launchers of the weapon that fires");
}
