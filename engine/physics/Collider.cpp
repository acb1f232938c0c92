// Colliders join the simulation while enabled on an active object, and leave it when that ends.
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace engine {

Collider::~Collider() {
    if (state_) state_->scene->RemoveCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    if (state_) return state_->body ? state_->body->rb : nullptr;
    // Not simulated: the body it would move with.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (!c->type().IsA(RigidBody::StaticType())) continue;
            auto* rb = static_cast<RigidBody*>(c.get());
            if (rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    world().physics().scene().AddCollider(*this);
}

void Collider::OnDisable() {
    world().physics().scene().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    world().physics().scene().ForgetCollider(*this);
}

void Collider::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger, "Reports overlaps (OnTriggerBegin/End) instead of colliding");
}

}  // namespace engine
