// The Bullet side of a world's physics: set-up, bodies and colliders joining and leaving, ignore pairs.
//
// The rest of PhysicsScene is in PhysicsSceneSync.cpp (game side to Bullet), PhysicsSceneBuild.cpp
// (bodies from their parts), PhysicsSceneStep.cpp (forces, the step, poses back) and
// PhysicsSceneQueries.cpp (ray casts).
#include "engine/physics/internal/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTags.h"
#include "engine/physics/internal/SceneHelpers.h"

namespace engine {
namespace {

// Installed once: skips the parts of compound bodies that IgnoreCollision paired.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
    if (!ca || !cb || !ca->hasIgnores || !cb->hasIgnores) return true;
    return !ca->scene->Ignored(*ca, *cb);
}

}  // namespace

// ---- Set-up

PhysicsScene::PhysicsScene(World& world, Physics& physics)
    : world_(world), physics_(physics), contacts_(world) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<PhysicsDispatcher>(configuration_.get(), ignores_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // New pairs found once per step, tree against tree, rather than per moving body: much cheaper
    // with many moving bodies.
    broadphase_->m_deferedcollide = true;
    // Each moving leaf is fattened ahead of its motion by its own half size, so it goes back into the
    // tree every few steps rather than on every one: the reinsertions are what grew with the tree.
    // Fat boxes only add candidate pairs; contacts still come from the shapes.
    broadphase_->m_prediction = 1;
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world3d_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get());
    // Gravity, forces and drag are applied to the velocities before each step (ApplyForces).
    world3d_->setGravity(btVector3(0, 0, 0));
    // Static objects sleep; their boxes are refreshed when they move (PlaceOwnObject).
    world3d_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

PhysicsScene::~PhysicsScene() {
    contacts_.Clear();
    for (ColliderState* c : colliders_) {
        RemoveOwnObject(*c);
        c->collider->state_ = nullptr;
    }
    for (BodyState* b : bodies_) {
        if (b->inWorld) world3d_->removeRigidBody(b->body);
        b->rb->state_ = nullptr;
    }
    world3d_.reset();
    for (BodyState* b : bodies_)
        bodyPool_.Free(b);
    for (ColliderState* c : colliders_)
        colliderPool_.Free(c);
    bodies_.clear();
    colliders_.clear();
}

// ---- Joining and leaving

void PhysicsScene::MarkDirty(BodyState& b) {
    b.shapeDirty = true;
    if (b.queued) return;
    b.queued = true;
    dirtyBodies_.push_back(&b);
}

// Out of the Bullet world until rebuilt, so that nothing refers to parts about to change.
void PhysicsScene::TakeOut(BodyState& b) {
    if (b.inWorld) world3d_->removeRigidBody(b.body);
    b.inWorld = false;
    if (b.body) b.body->setCollisionShape(&emptyShape_);
    b.compound.reset();
    b.onlyPart = nullptr;
    b.usesCompound = false;
    MarkDirty(b);
}

BodyState* PhysicsScene::FindBody(Transform& t) const {
    for (Transform* at = &t; at; at = at->parent()) {
        for (const auto& comp : at->object().components()) {
            if (!comp->type().IsA(RigidBody::StaticType())) continue;
            if (BodyState* b = static_cast<RigidBody*>(comp.get())->state_) return b;
        }
    }
    return nullptr;
}

void PhysicsScene::CollectColliders(Transform& t, const BodyState* self,
                                    std::vector<ColliderState*>& out) const {
    for (const auto& comp : t.object().components()) {
        if (comp->type().IsA(RigidBody::StaticType())) {
            const BodyState* b = static_cast<RigidBody*>(comp.get())->state_;
            if (b && b != self) return;  // a nested body keeps its own colliders
        }
    }
    for (const auto& comp : t.object().components()) {
        if (!comp->type().IsA(Collider::StaticType())) continue;
        if (ColliderState* c = static_cast<Collider*>(comp.get())->state_) out.push_back(c);
    }
    for (Transform* child : t.children())
        CollectColliders(*child, self, out);
}

void PhysicsScene::AddCollider(Collider& c) {
    if (c.state_) return;
    ColliderState& s = *colliderPool_.Make();
    s.collider = &c;
    s.transform = &c.transform();
    s.scene = this;
    s.serial = nextSerial_++;
    s.slot = colliders_.size();
    s.trigger = c.isTrigger;
    s.geometry = c.Geometry();
    s.scale = s.transform->lossyScale();
    s.hasIgnores = ignores_.Any(c.id());
    c.state_ = &s;
    colliders_.push_back(&s);
    Attach(s, FindBody(*s.transform));
    dirty_ = membership_ = true;
}

void PhysicsScene::RemoveCollider(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    const uint64_t serial = s->serial;
    Detach(*s);
    const size_t slot = s->slot;
    if (slot + 1 != colliders_.size()) {
        colliders_[slot] = colliders_.back();
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
    colliderPool_.Free(s);
    c.state_ = nullptr;
    dirty_ = membership_ = true;
    // Last, as it calls game code: the scene is already consistent.
    contacts_.EndPairsOf(serial);
}

void PhysicsScene::ForgetCollider(Collider& c) {
    for (ObjectId partner : ignores_.Forget(c.id())) {
        auto* other = dynamic_cast<Collider*>(ObjectTable::Resolve(partner));
        if (other && other->state_) other->state_->hasIgnores = ignores_.Any(partner);
    }
}

void PhysicsScene::AddBody(RigidBody& rb) {
    if (rb.state_) return;
    BodyState& b = *bodyPool_.Make();
    b.rb = &rb;
    b.transform = &rb.transform();
    b.scene = this;
    b.serial = nextSerial_++;
    b.slot = bodies_.size();
    b.scale = b.transform->lossyScale();
    rb.state_ = &b;
    bodies_.push_back(&b);
    MarkDirty(b);
    // Colliders of its subtree now move with it (those under a nested body stay with that one).
    std::vector<ColliderState*> mine;
    CollectColliders(*b.transform, &b, mine);
    for (ColliderState* c : mine) {
        if (c->body == &b) continue;
        Detach(*c);
        Attach(*c, &b);
    }
    dirty_ = membership_ = true;
}

void PhysicsScene::RemoveBody(RigidBody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    if (b->body) {
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
        if (b->inWorld) world3d_->removeRigidBody(b->body);
        b->inWorld = false;
    }
    std::vector<ColliderState*> moving(b->solids.begin(), b->solids.end());
    moving.insert(moving.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* c : moving)
        Detach(*c);
    rb.state_ = nullptr;
    if (b->interpolate) SetInterpolated(*b, false);
    if (b->queued) dirtyBodies_.erase(std::find(dirtyBodies_.begin(), dirtyBodies_.end(), b));
    if (b->boxStale) staleBoxes_.erase(std::find(staleBoxes_.begin(), staleBoxes_.end(), b));
    const size_t slot = b->slot;
    if (slot + 1 != bodies_.size()) {
        bodies_[slot] = bodies_.back();
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
    bodyPool_.Free(b);
    for (ColliderState* c : moving)
        Attach(*c, FindBody(*c->transform));
    dirty_ = membership_ = true;
}

void PhysicsScene::Attach(ColliderState& c, BodyState* body) {
    c.body = body;
    c.reparentsSeen = Transform::reparentCount();
    c.onBodyObject = body && body->transform == c.transform;
    c.needsBuild = true;
    c.needsPlace = true;
    c.poseKey = 0;
    if (!body) return;
    if (c.trigger) {
        body->triggers.push_back(&c);
    } else {
        body->solids.push_back(&c);
        TakeOut(*body);
    }
}

void PhysicsScene::Detach(ColliderState& c) {
    if (BodyState* b = c.body) {
        if (c.trigger) {
            b->triggers.erase(&c);
        } else {
            b->solids.erase(&c);
            TakeOut(*b);
        }
    }
    RemoveOwnObject(c);
    c.body = nullptr;
    c.onBodyObject = false;
}

void PhysicsScene::Reattach(ColliderState& c) {
    BodyState* now = FindBody(*c.transform);
    if (now == c.body) return;
    Detach(c);
    Attach(c, now);
}

void PhysicsScene::RemoveOwnObject(ColliderState& c) {
    if (c.objectInWorld) world3d_->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

void PhysicsScene::AddOwnObject(ColliderState& c) {
    if (c.objectInWorld || !c.shape) return;
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape);
    o.setUserPointer(&c);
    o.setUserIndex(kColliderTag);
    int flags = 0;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (!c.body) flags |= btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    o.setWorldTransform(c.body ? ObjectPose(*c.body) * c.local : c.local);
    o.forceActivationState(c.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world3d_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.objectInWorld = true;
    ++addedObjects_;
}

// ---- Ignore pairs

bool PhysicsScene::Ignored(const ColliderState& a, const ColliderState& b) const {
    return ignores_.Contains(a.collider->id(), b.collider->id());
}

bool PhysicsScene::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignores_.Contains(a.id(), b.id());
}

void PhysicsScene::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b || !ignores_.Set(a.id(), b.id(), ignore)) return;
    if (a.state_) a.state_->hasIgnores = ignores_.Any(a.id());
    if (b.state_) b.state_->hasIgnores = ignores_.Any(b.id());
    if (!ignore || !a.state_ || !b.state_) return;
    // Drop what Bullet already knows of the pair, so no old contact points stay in play.
    auto objectOf = [](const ColliderState& s) -> btCollisionObject* {
        if (s.body && !s.trigger) return s.body->inWorld ? s.body->body : nullptr;
        return s.objectInWorld ? s.object.get() : nullptr;
    };
    btCollisionObject* oa = objectOf(*a.state_);
    btCollisionObject* ob = objectOf(*b.state_);
    if (!oa || !ob || oa == ob) return;
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
        cache->cleanOverlappingPair(*pair, dispatcher_.get());
}

}  // namespace engine
