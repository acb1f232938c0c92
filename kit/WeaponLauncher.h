// One weapon of a craft: creates projectiles at its muzzle at a fire interval, with ammunition and reload.
//
// Shoot() fires only when the interval since the last shot has passed and ammunition is left (or
// ammunition is infinite). Each shot instantiates Projectile at the muzzle along the muzzle's forward
// axis (turned by up to Spread degrees), gives every DamageBase of the copy this launcher's craft as
// owner and a copy of TargetTags, and plays ShotSound. Using the last round starts a reload:
// ReloadProgress is 1 when it starts, falls linearly to 0 over ReloadTime, and the ammunition is refilled
// to AmmoMax when it reaches 0. ReloadProgress is 0 whenever no reload runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {
class AudioClip;
class AudioSource;
class Texture2D;
}  // namespace engine

class WeaponLauncher : public engine::Behaviour {
    KOSMARA_COMPONENT(WeaponLauncher, engine::Behaviour)

    engine::Ref<engine::Texture2D> Icon;          // shown by the HUD for the current weapon
    engine::Ref<engine::SceneObject> Projectile;  // template
    // Where shots leave, along its forward axis; unset means this launcher's own transform.
    engine::Ref<engine::Transform> Muzzle;
    // The craft credited with the shots; unset means the nearest object, from this one upwards, that
    // carries a DamageManager, else one with a WeaponController, else this launcher's own object.
    engine::Ref<engine::SceneObject> Owner;
    float FireInterval = 0.1f;  // seconds between shots
    float Spread = 0;           // degrees of random deviation about the muzzle's x and y axes
    int32_t Ammo = 30;
    int32_t AmmoMax = 30;
    float ReloadTime = 1;
    float ReloadProgress = 0;  // 1 when a reload starts, 0 when it ends or none runs
    bool InfiniteAmmo = false;
    std::vector<std::string> TargetTags{"Enemy"};
    // Played once per shot on the AudioSource of this object (one is added on start when missing).
    engine::Ref<engine::AudioClip> ShotSound;
    float ShotVolume = 1;

    // Fires one shot when the rules allow; returns whether it did.
    bool Shoot();
    bool IsReloading() const { return reloading_; }
    // The scene object credited with this launcher's shots (see Owner).
    engine::SceneObject& Craft() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void StartReload();
    void FinishReload();

    double nextShot_ = -1e300;  // game time from which the next shot may fire
    bool reloading_ = false;
    float reloadElapsed_ = 0;
    bool warnedNoProjectile_ = false;
    engine::Ref<engine::AudioSource> audio_;
};
