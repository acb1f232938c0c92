// Damage manager: hit points, the "OnDead" dispatch and the craft's removal.
#include "kit/DamageManager.h"

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

void DamageManager::ApplyDamage(const DamagePackage& package) {
    if (dead_) return;
    // Saturating: a huge hit or heal pins the hit points at the end of the range instead of overflowing
    // (undefined in C++), so no heal can wrap round into a death.
    HP = engine::Mathf::SaturatingSub(HP, package.Damage);
    if (HP <= 0) Die(package);
}

void DamageManager::Die(const DamagePackage& package) {
    // Set first: an OnDead receiver that deals damage again must not cause a second death.
    dead_ = true;
    engine::SceneObject& craft = object();
    engine::Ref<engine::SceneObject> keep(craft);
    craft.SendMessage("OnDead", package.Owner);
    if (!keep || !InWorld()) return;
    engine::World& w = world();
    if (engine::SceneObject* effect = Effect.get())
        w.Instantiate(effect, transform().position(), transform().rotation());
    w.Destroy(&craft);
}

void DamageManager::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("HP", HP, "Hit points; at 0 or below the object dies (\"OnDead\") and is removed");
    f("Effect", Effect, "Template created where the object dies; optional");
}
