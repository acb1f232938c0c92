// Base of the collision shapes: a collider with a rigid body on its object or an ancestor moves with that
// body; one without is static and follows its transform. Triggers report overlaps instead of colliding.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/physics/ColliderGeometry.h"

namespace engine {

class RigidBody;
struct ColliderState;

class Collider : public Behaviour {
    KOSMARA_COMPONENT(Collider, Behaviour)

    ~Collider() override;

    // The largest size or offset content may give a shape (metres): far past any scene, and small
    // enough that the solver's products stay finite.
    static constexpr double kMaxExtent = 1e6;

    // Reports OnTriggerBegin/End with overlapping colliders instead of colliding with them.
    bool isTrigger = false;

    // The rigid body this collider moves with: the nearest enabled one on its object or an ancestor.
    // Null for a static collider.
    RigidBody* attachedRigidbody() const;
    // The shape described by the fields, unscaled.
    virtual ColliderGeometry Geometry() const = 0;
    // Whether the fields still describe `g` (a cheaper Geometry() == g).
    virtual bool Describes(const ColliderGeometry& g) const { return Geometry() == g; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

public:
    void Fields(FieldVisitor& f) override;

protected:
    Collider() = default;

private:
    friend class PhysicsScene;
    ColliderState* state_ = nullptr;  // set while the collider is simulated
};

}  // namespace engine
