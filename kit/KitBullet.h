// A kit projectile: flies straight along its forward axis and damages the first thing in its way.
//
// Every frame it ray casts the stretch it is about to cover, so at any speed it cannot pass through a
// collider between two frames. Colliders of its owner's hierarchy (the owner and everything below it)
// and of its own object are passed through. On a hit it sends "ApplyDamage" with its damage package to
// the hit collider's object, and when nothing there receives it, to the object of the collider's rigid
// body; it then creates Effect at the hit point (facing out of the surface) and is destroyed at the end
// of the frame. It hits at most once and lives LifeTime seconds from its first frame.
#pragma once

#include "engine/core/Fields.h"
#include "kit/DamageBase.h"

namespace engine {
struct RaycastHit;
}

class KitBullet : public DamageBase {
    KOSMARA_COMPONENT(KitBullet, DamageBase)

    float Speed = 500;  // world units per second
    float LifeTime = 3;
    engine::Ref<engine::SceneObject> Effect;  // impact effect template; optional
    // Seconds the impact effect lives; 0 leaves it to the effect itself.
    float EffectLifeTime = 3;

    bool hasHit() const { return hit_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Turns the projectile before it moves this frame (missiles steer here).
    virtual void Steer(float dt) { (void)dt; }

private:
    void OnHit(const engine::RaycastHit& hit);
    void IgnoreOwnerCollisions();

    bool hit_ = false;
};
