// How a Bullet collision object leads back to what physics keeps for it (internal to engine/physics):
// the user index says which kind of state the user pointer holds.
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderState.h"

namespace engine {

inline constexpr int kBodyTag = 1;      // user pointer: BodyState
inline constexpr int kColliderTag = 2;  // user pointer: ColliderState (static collider or trigger)

inline BodyState* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyTag ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}
inline ColliderState* OwnColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderTag ? static_cast<ColliderState*>(o->getUserPointer()) : nullptr;
}
// The collider of a collision object; `part` is the compound child index Bullet reports for a body.
inline ColliderState* ColliderOf(const btCollisionObject* o, int part) {
    if (ColliderState* c = OwnColliderOf(o)) return c;
    BodyState* b = BodyOf(o);
    if (!b || b->partCount() == 0) return nullptr;
    if (!b->usesCompound) return b->onlyPart;
    if (part < 0 || part >= static_cast<int>(b->partCount())) return nullptr;
    return b->part(static_cast<size_t>(part));
}
// The body a collision object belongs to: its own, or the one an attached trigger moves with.
inline BodyState* OwningBodyOf(const btCollisionObject* o) {
    if (BodyState* b = BodyOf(o)) return b;
    if (ColliderState* c = OwnColliderOf(o)) return c->body;
    return nullptr;
}

}  // namespace engine
