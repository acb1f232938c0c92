// The craft's weapons: an ordered list of launchers, the current one, launch and switch.
//
// An empty list is filled on start with the launchers found on the craft and below it, in child order,
// so a craft assembled in code or content needs no explicit list.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

class WeaponLauncher;

class WeaponController : public engine::Behaviour {
    KOSMARA_COMPONENT(WeaponController, engine::Behaviour)

    std::vector<engine::Ref<WeaponLauncher>> Launchers;
    int32_t CurrentIndex = 0;

    // Fires the current launcher, when the index lies inside the list and that launcher exists; the
    // launcher applies its own interval, ammunition and reload rules.
    void LaunchWeapon();
    // The same for a given launcher (AI use).
    void LaunchWeapon(int index);
    // Next launcher; wraps to 0 when the index reaches the number of launchers.
    void SwitchWeapon();
    // The launcher at the current index, or null.
    WeaponLauncher* CurrentLauncher() const;

protected:
    void OnStart() override;

public:
    void Fields(engine::FieldVisitor& f) override;
};
