// PhysicsScene: taking over what game code changed (transforms, fields, membership) into the Bullet world.
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderShapes.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/SceneHelpers.h"

namespace engine {

using scene::ChainKey;
using scene::PoseOf;
using scene::PrefetchAhead;
using scene::PrefetchPointees;

namespace {

// Carries changes made by game code into Bullet by comparing transforms, RigidBody and Collider
// fields with the copies kept in BodyState and ColliderState. Sync visits bodies first, because a
// new pose or scale flags their colliders, then colliders, whose changes can force a body rebuild,
// and last the bodies queued in dirtyBodies_. Queries come in through SyncForQuery, and MoveBody
// writes the transform and Bullet together. Mass is compared by its bits, so an unchanged NaN does
// not count as a change on every pass.
bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

void PhysicsScene::SyncForQuery(bool everyFrame) {
    // With everyFrame the pass runs once per frame, plus whenever dirty_ is set: a second query in
    // the same frame skips it. Without everyFrame only a membership change triggers it.
    if (everyFrame ? dirty_ || world_.time().frameCount() != syncedFrame_ : membership_) Sync();
    RefreshStaleBoxes(false);
    if (everyFrame && aabbsStale_) {
        world3d_->updateAabbs();
        aabbsStale_ = false;
    }
}

void PhysicsScene::Sync(float dt) {
    // Cleared before the work, so a flag raised during the pass survives for the next sync.
    dirty_ = false;
    membership_ = false;
    syncedFrame_ = world_.time().frameCount();
    // Before a step the forces go in on the same pass over the bodies (one visit each); a body rebuilt
    // below keeps the velocity they gave it.
    const size_t bodyCount = bodies_.size();
    for (size_t i = 0; i < bodyCount; ++i) {
        PrefetchAhead(bodies_, i, PrefetchPointees);
        BodyState& b = *bodies_[i];
        SyncBody(b);
        b.forced = false;
        // A body waiting for a rebuild gets its forces in the last loop instead, once BuildBody
        // has run.
        if (dt > 0 && b.body && !b.shapeDirty) ApplyForces(b, dt);
    }
    const size_t colliderCount = colliders_.size();
    for (size_t i = 0; i < colliderCount; ++i) {
        PrefetchAhead(colliders_, i, [](const ColliderState& c) { __builtin_prefetch(c.collider); });
        SyncCollider(*colliders_[i]);
    }
    // The size is read again each round, so a body queued during the loop is still reached.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyState& b = *dirtyBodies_[i];
        BuildBody(b);
        b.queued = false;
        if (dt <= 0) continue;
        if (!b.forced) {
            ApplyForces(b, dt);
        } else {
            b.activeInStep = !b.kinematic;
        }
    }
    dirtyBodies_.clear();
    if (dt > 0) forces_.clear();  // every body's went in above
    // Many objects added one by one (a scene or a field loading) leave the broadphase trees lopsided:
    // rebuild them, which makes rays through a crowd several times cheaper.
    const int leaves = broadphase_->m_sets[0].m_leaves + broadphase_->m_sets[1].m_leaves;
    // Waits until the additions are a quarter of all leaves, to spread the cost of a rebuild: 64
    // added among 200 leaves rebuild (256 >= 200), among 1000 they wait until 250.
    if (addedObjects_ >= 64 && addedObjects_ * 4 >= leaves) {
        broadphase_->m_sets[0].optimizeTopDown();
        broadphase_->m_sets[1].optimizeTopDown();
        addedObjects_ = 0;
    }
}

// Bullet's body frame is the object's pose times the offset, so the offset is undone here. With an
// unrotated offset of (0, 1, 0), a body at (0, 5, 0) gives an object at (0, 4, 0).
btTransform PhysicsScene::ObjectPose(const BodyState& b) const {
    if (!b.body || b.shapeDirty) return PoseOf(*b.transform);
    const btTransform& w = b.body->getWorldTransform();
    return b.offsetIdentity ? w : w * b.offset.inverse();
}

void PhysicsScene::SyncBody(BodyState& b) {
    const RigidBody& rb = *b.rb;
    b.useGravity = rb.useGravity;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.maxAngularVelocity = rb.maxAngularVelocity;
    const bool interpolate = rb.interpolation == RigidbodyInterpolation::Interpolate && !rb.isKinematic;
    if (interpolate != b.interpolate) SetInterpolated(b, interpolate);
    // These changes need a rebuild, not just a copy. The custom centre counts only while the
    // automatic one is off, so editing it otherwise costs nothing.
    if (!Same(rb.mass, b.mass) || rb.isKinematic != b.kinematic || rb.constraints != b.constraints ||
        rb.automaticCenterOfMass != b.automaticCenterOfMass ||
        (!rb.automaticCenterOfMass && !(rb.customCenterOfMass == b.customCenterOfMass)))
        MarkDirty(b);
    // The key covers each transform up to the root, so a moved parent also counts as a move of
    // this body.
    const uint64_t key = ChainKey(b.transform);
    if (key == b.poseKey) return;
    b.poseKey = key;
    const Vector3 scale = b.transform->lossyScale();
    if (!(scale == b.scale)) {
        b.scale = scale;
        for (ColliderState* c : b.solids)
            c->needsBuild = c->needsPlace = true;
        for (ColliderState* c : b.triggers)
            c->needsBuild = c->needsPlace = true;
    }
    // Written by game code: the body goes where its transform now is.
    b.hasPoses = false;
    if (!b.shapeDirty && b.body) {
        const btTransform pose = b.offsetIdentity ? PoseOf(*b.transform) : PoseOf(*b.transform) * b.offset;
        if (b.kinematic) {
            // The interpolation transform stays at the old pose; Bullet derives a kinematic body's
            // velocity from the difference between the two.
            b.body->setWorldTransform(pose);
        } else {
            b.body->setCenterOfMassTransform(pose);
            // A sleeping body is not simulated, so without this it could hang in the air where it
            // was put.
            b.body->activate(true);
        }
        if (b.inWorld) MarkBoxStale(b);
    }
    for (ColliderState* c : b.triggers)
        c->needsPlace = true;
}

void PhysicsScene::MarkBoxStale(BodyState& b) {
    // Keeps each body in the list once, however often it moves before the refresh.
    if (b.boxStale) return;
    b.boxStale = true;
    staleBoxes_.push_back(&b);
}

// With asleepOnly, active bodies are dropped from the list without an update, since Bullet
// refreshes the boxes of active bodies in its step.
void PhysicsScene::RefreshStaleBoxes(bool asleepOnly) {
    for (BodyState* b : staleBoxes_) {
        b->boxStale = false;
        if (b->inWorld && b->body && !(asleepOnly && b->body->isActive()))
            world3d_->updateSingleAabb(b->body);
    }
    staleBoxes_.clear();
}

// Call this only when the setting changes: turning it on twice would add a second entry. Turning
// it off fills the gap with the last entry, so removing slot 1 of 4 moves entry 3 there and
// corrects its stored slot.
void PhysicsScene::SetInterpolated(BodyState& b, bool on) {
    b.interpolate = on;
    b.hasPoses = false;
    if (on) {
        b.interpolatedSlot = interpolated_.size();
        interpolated_.push_back({&b});
        return;
    }
    const size_t slot = b.interpolatedSlot;
    if (slot + 1 != interpolated_.size()) {
        interpolated_[slot] = interpolated_.back();
        interpolated_[slot].body->interpolatedSlot = slot;
    }
    interpolated_.pop_back();
}

void PhysicsScene::SyncCollider(ColliderState& c) {
    const Collider& col = *c.collider;
    if (col.isTrigger != c.trigger) {
        // The flag flips between the two calls, so Detach runs with the old kind and Attach with
        // the new one, on the body read beforehand.
        BodyState* body = c.body;
        Detach(c);
        c.trigger = col.isTrigger;
        Attach(c, body);
    }
    if (!col.Describes(c.geometry)) {
        c.geometry = col.Geometry();
        c.needsBuild = c.needsPlace = true;
    }
    // Where it sits: relative to its body, or in the world (a part on the body's own object moves
    // with the body and needs no check).
    if (!c.onBodyObject) {
        // Stopping below the body's transform keeps the key unchanged when only the body moves;
        // the local pose then still holds.
        const Transform* stop = c.body ? c.body->transform : nullptr;
        bool reached = false;
        const uint64_t key = ChainKey(c.transform, stop, reached);
        if (key != c.poseKey) {
            // Reparented (its body is no longer above it, or some transform changed parent since its
            // body was found): it may belong to another body now. A static collider that only moved
            // keeps its place.
            const uint64_t reparents = Transform::reparentCount();
            if (!reached || (!c.body && reparents != c.reparentsSeen)) Reattach(c);
            c.reparentsSeen = reparents;
            c.poseKey = key;
            c.needsPlace = true;
            const Vector3 scale = c.transform->lossyScale();
            if (!(scale == c.scale)) {
                c.scale = scale;
                c.needsBuild = true;
            }
        }
    }
    // Worked out only now, because the trigger switch and Reattach above can change both values.
    const bool solidPart = c.body && !c.trigger;
    if (c.needsBuild) {
        if (solidPart) {
            TakeOut(*c.body);
        } else {
            RemoveOwnObject(c);
        }
        BuildColliderShape(c, c.body != nullptr);
        c.needsBuild = false;
    }
    if (c.needsPlace) {
        c.needsPlace = false;
        const Transform& t = *c.transform;
        if (c.body) {
            const Transform& bt = *c.body->transform;
            if (&t == &bt) {
                c.local = btTransform(btQuaternion::getIdentity(),
                                      ToBt(Vector3::Scale(c.scale, c.geometry.center)));
            } else {
                // Expresses the collider in the body's rotated but unscaled frame: with an
                // unrotated body at (10, 0, 0), a centre at (12, 0, 0) becomes (2, 0, 0).
                const Quaternion inv = Quaternion::Inverse(bt.rotation());
                c.local =
                    ToBt(inv * (t.TransformPoint(c.geometry.center) - bt.position()), inv * t.rotation());
            }
        } else {
            c.local = ToBt(t.TransformPoint(c.geometry.center), t.rotation());
        }
        if (solidPart) {
            TakeOut(*c.body);
        } else {
            PlaceOwnObject(c);
        }
    }
    if (!solidPart && !c.objectInWorld) AddOwnObject(c);
}

void PhysicsScene::PlaceOwnObject(ColliderState& c) {
    if (!c.object) return;
    // Without a body, local already is the world pose. A trigger follows the pose Bullet holds for
    // its body.
    c.object->setWorldTransform(c.body ? ObjectPose(*c.body) * c.local : c.local);
    if (c.objectInWorld) world3d_->updateSingleAabb(c.object.get());
}

void PhysicsScene::MoveBody(BodyState& b, const Vector3* position, const Quaternion* rotation,
                            bool teleport) {
    Transform& t = *b.transform;
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    // Taken after both writes, so the next SyncBody does not mistake this move for one by game
    // code. That also means it will not flag the triggers, which is why they are placed below.
    b.poseKey = ChainKey(b.transform);
    b.hasPoses = false;                   // a move, not a path to interpolate along
    if (!b.body || b.shapeDirty) return;  // the rebuild places it
    const btTransform pose = b.offsetIdentity ? PoseOf(t) : PoseOf(t) * b.offset;
    if (b.kinematic) {
        b.body->setWorldTransform(pose);
        // Moving the interpolation pose along leaves no difference to derive a velocity from, so a
        // teleport does not fling what it touches.
        if (teleport) b.body->setInterpolationWorldTransform(pose);
    } else {
        b.body->setCenterOfMassTransform(pose);
        b.body->activate(true);
    }
    if (b.inWorld) MarkBoxStale(b);
    for (ColliderState* c : b.triggers)
        PlaceOwnObject(*c);
}

}  // namespace engine
