// Weapon launcher: fire interval, ammunition, reload and the creation of projectiles.
#include "kit/WeaponLauncher.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "kit/DamageBase.h"
#include "kit/DamageManager.h"
#include "kit/WeaponController.h"

// Resolved anew on each call, so a launcher moved under another craft credits that craft from its
// next shot, unless Owner is set.
engine::SceneObject& WeaponLauncher::Craft() const {
    if (engine::SceneObject* o = Owner.get()) return *o;
    if (auto* dm = object().GetComponentInParent<DamageManager>()) return dm->object();
    if (auto* wc = object().GetComponentInParent<WeaponController>()) return wc->object();
    return object();
}

void WeaponLauncher::OnStart() {
    audio_ = GetComponent<engine::AudioSource>();
    // A source is added only when there is a sound to play at start; an existing source is used
    // with its settings untouched.
    if (!audio_ && ShotSound) {
        auto& source = object().AddComponent<engine::AudioSource>();
        source.playOnAwake = false;
        audio_ = &source;
    }
}

bool WeaponLauncher::Shoot() {
    // Ammunition is tested before the interval, so an empty launcher starts its reload even while
    // the interval is still running. The reloading_ test keeps repeated calls from setting the
    // reload clock back to zero.
    if (!InfiniteAmmo && Ammo <= 0) {
        // Emptied from outside (or AmmoMax 0): reloading is the only way back.
        if (!reloading_) StartReload();
        // Even when ReloadTime is 0 and the refill has just happened, this call fires nothing; the
        // next one can.
        return false;
    }
    engine::World& w = world();
    const double now = w.time().nowPrecise();
    if (now < nextShot_) return false;
    engine::SceneObject* original = Projectile.get();
    if (!original) {
        if (!warnedNoProjectile_)
            w.log().Warning("WeaponLauncher on '" + object().Path() +
                            "' has no Projectile template and cannot fire; set its Projectile field");
        warnedNoProjectile_ = true;
        return false;
    }
    // Set only after the checks above have passed, so a refused call costs no waiting time. It
    // counts from the moment of this shot: with an interval of 0.1, a shot at 2.03 allows the next
    // from 2.13.
    nextShot_ = now + FireInterval;

    const engine::Transform& muzzle = Muzzle ? *Muzzle : transform();
    engine::Quaternion rotation = muzzle.rotation();
    if (Spread > 0) {
        // Sequenced, yaw first: as arguments of one call their order would be the compiler's choice.
        const float yaw = w.random().Range(-Spread, Spread);
        const float pitch = w.random().Range(-Spread, Spread);
        rotation = rotation * engine::Quaternion::Euler(pitch, yaw, 0);
    }
    if (engine::SceneObject* shot = w.Instantiate(original, muzzle.position(), rotation)) {
        engine::Ref<engine::SceneObject> craft(Craft());
        // One projectile may carry several DamageBase components in its hierarchy, and each needs
        // the owner and tags of this launcher in place of the template's values.
        for (DamageBase* d : shot->GetComponentsInChildren<DamageBase>(true)) {
            d->Owner = craft;
            d->TargetTags = TargetTags;
        }
    }

    if (engine::AudioSource* a = audio_.get(); a && ShotSound) a->PlayOneShot(ShotSound, ShotVolume);

    if (!InfiniteAmmo) {
        --Ammo;
        // The last round starts the reload at once, without waiting for another trigger call; with
        // 30 rounds that is the thirtieth shot.
        if (Ammo <= 0) StartReload();
    }
    return true;
}

void WeaponLauncher::StartReload() {
    reloading_ = true;
    reloadElapsed_ = 0;
    ReloadProgress = 1;
    // With no reload time the refill happens within this call, so reloading_ is already false
    // again when it returns.
    if (ReloadTime <= 0) FinishReload();
}

void WeaponLauncher::FinishReload() {
    reloading_ = false;
    reloadElapsed_ = 0;
    ReloadProgress = 0;
    Ammo = AmmoMax;
}

void WeaponLauncher::OnUpdate() {
    if (!reloading_) return;
    reloadElapsed_ += world().time().delta();
    // Tested before the division below, so a ReloadTime lowered to 0 during a reload ends it
    // instead of dividing by zero.
    if (reloadElapsed_ >= ReloadTime) {
        FinishReload();
        return;
    }
    // With a ReloadTime of 2, half a second into the reload gives 1 - 0.25 = 0.75.
    ReloadProgress = 1 - reloadElapsed_ / ReloadTime;
}

void WeaponLauncher::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Icon", Icon, "Shown by the HUD while this is the current weapon");
    f("Projectile", Projectile, "Template copied for each shot");
    f("Muzzle", Muzzle, "Where shots leave, along its forward axis; unset: this launcher");
    f("Owner", Owner, "Craft credited with the shots; unset: the nearest one above with a DamageManager");
    f("FireInterval", FireInterval, "Seconds between shots");
    f("Spread", Spread, "Random deviation of each shot about the muzzle's x and y axes, degrees");
    f("Ammo", Ammo, "Shots left before a reload");
    f("AmmoMax", AmmoMax, "Shots a reload fills");
    f("ReloadTime", ReloadTime, "Seconds a reload takes");
    f("ReloadProgress", ReloadProgress,
      "Read by the HUD: 1 when a reload starts, 0 when it ends or none runs");
    f("InfiniteAmmo", InfiniteAmmo, "Never runs out or reloads");
    f("TargetTags", TargetTags, "Tags the shots may damage");
    f("ShotSound", ShotSound, "Played once per shot");
    f("ShotVolume", ShotVolume, "Volume scale of the shot sound");
}
