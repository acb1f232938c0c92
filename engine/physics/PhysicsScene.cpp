// The Bullet side of a world's physics.
//
// Sections: set-up | joining and leaving | sync | building bodies | step | queries | ignore pairs.
#include "engine/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/ObjectTags.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {
namespace {

// Below these speeds for two seconds a body falls asleep (Bullet's defaults would stop slow drifters).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
// Bullet takes a mass of zero to mean immovable, so BuildBody raises the mass of a dynamic body to
// at least this; zero, negative and NaN masses all end up here.
constexpr float kMinMass = 1e-7f;
// Rays with an infinite reach stop here.
constexpr float kMaxRayLength = 1e6f;

// ---- Pose keys: a hash of every (transform, version) on a chain, to notice writes anywhere on it.

uint64_t Mix(uint64_t h, const Transform* t) {
    // The running hash goes in with each link, so the order of the chain counts as well as its
    // members: the same transforms nested differently give another key. The pointer tells
    // transforms apart, the version tells writes to one transform apart.
    uint64_t x =
        h ^ (reinterpret_cast<uintptr_t>(t) * 0x9E3779B97F4A7C15ull) ^ (t->version() * 0xD6E8FEB86659FD93ull);
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return x;
}

// From t up to (not including) `stop`, or to the root when stop is null; `reached` says whether stop
// lies on the chain.
uint64_t ChainKey(const Transform* t, const Transform* stop, bool& reached) {
    uint64_t h = 0x243F6A8885A308D3ull;
    for (; t; t = t->parent()) {
        if (t == stop) {
            reached = true;
            return h;
        }
        h = Mix(h, t);
    }
    reached = stop == nullptr;
    return h;
}

uint64_t ChainKey(const Transform* t) {
    bool reached;
    return ChainKey(t, nullptr, reached);
}

bool Same(float a, float b) {
    // Compares bits, so a NaN mass equals itself; with == it would differ on each sync and the
    // body would be rebuilt over and over.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

btTransform PoseOf(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

bool IsIdentity(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return t.getOrigin() == btVector3(0, 0, 0) && m.getRow(0) == btVector3(1, 0, 0) &&
           m.getRow(1) == btVector3(0, 1, 0) && m.getRow(2) == btVector3(0, 0, 1);
}

void WriteTransform(Transform& t, const btTransform& pose) {
    const Vector3 p = FromBt(pose.getOrigin());
    const Quaternion q = FromBt(pose.getRotation());
    if (!t.parent()) {
        t.SetLocalPosition(p);
        t.SetLocalRotation(q);
    } else {
        t.SetPosition(p);
        t.SetRotation(q);
    }
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

// Installed once: skips the parts of compound bodies that IgnoreCollision paired.
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
    const auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
    // Ignored pairs are flagged on both sides, so one collider without the flag settles it and the
    // lookup in the scene is skipped. Shapes with no collider state behind them are let through.
    if (!ca || !cb || !ca->hasIgnores || !cb->hasIgnores) return true;
    return !ca->scene->Ignored(*ca, *cb);
}

// Passes over many bodies wait on memory; asking early for what comes next hides much of it: the
// states two rounds ahead, what the states one round ahead point to.
constexpr size_t kAhead = 4;
template <class T, class F>
void PrefetchAhead(const std::vector<T*>& list, size_t i, F&& pointees) {
    // At i = 10 the state at 18 is fetched and the pointers held by the state at 14 are followed;
    // that state was itself fetched at i = 6. Near the end of the list the tests keep both from
    // reading past it.
    if (i + 2 * kAhead < list.size()) __builtin_prefetch(list[i + 2 * kAhead]);
    if (i + kAhead < list.size()) pointees(*list[i + kAhead]);
}
void PrefetchPointees(const BodyState& b) {
    __builtin_prefetch(b.rb);
    __builtin_prefetch(b.transform);
    __builtin_prefetch(b.body);
}

void ClearForces(BodyState& b) {
    if (!b.hasForces) return;
    b.force = b.acceleration = b.impulse = b.velocityChange = Vector3();
    b.torque = b.angularAcceleration = b.angularImpulse = b.angularVelocityChange = Vector3();
    b.hasForces = false;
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
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world3d_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                         configuration_.get());
    // Gravity, forces and drag are applied to the velocities before each step (ApplyForces).
    world3d_->setGravity(btVector3(0, 0, 0));
    // Static objects sleep; their boxes are refreshed when they move (PlaceOwnObject).
    world3d_->setForceUpdateAllAabbs(false);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
    // These two hooks are globals of Bullet, shared by each world in the process. The callback
    // therefore carries no scene and finds it through the ColliderState behind the shape.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

PhysicsScene::~PhysicsScene() {
    contacts_.Clear();
    // Objects leave the Bullet world while their shapes and states still exist. Clearing state_
    // makes a later RemoveCollider or RemoveBody return at once instead of following a freed
    // state.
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
    // A body sits in dirtyBodies_ at most once; queued stands for membership there and is cleared
    // by Sync after the rebuild.
    if (b.queued) return;
    b.queued = true;
    dirtyBodies_.push_back(&b);
}

// Out of the Bullet world until rebuilt, so that nothing refers to parts about to change.
void PhysicsScene::TakeOut(BodyState& b) {
    if (b.inWorld) world3d_->removeRigidBody(b.body);
    b.inWorld = false;
    // The compound is freed on the next line, so the body is first pointed at its own empty shape.
    // The btRigidBody itself stays, and with it the velocities that BuildBody reads back.
    if (b.body) b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    b.parts.clear();
    b.usesCompound = false;
    MarkDirty(b);
}

BodyState* PhysicsScene::FindBody(Transform& t) const {
    // Goes from t upward and returns the first body found, so the nearest one wins. A RigidBody
    // whose state_ is null has not joined the scene and is passed over in favour of one further
    // up.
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
    // The look for a nested body is a pass of its own because a collider may be listed ahead of
    // that RigidBody and must not be collected before the body is noticed. Returning leaves out
    // the whole subtree.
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
    // The last state fills the gap: removing slot 1 of 4 moves the state from 3 to 1 and rewrites
    // its slot. List order is not kept, so serial is what tells creation order.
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
        // The velocities go back to the RigidBody, where BuildBody picks them up if the body joins
        // again.
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
        if (b->inWorld) world3d_->removeRigidBody(b->body);
        b->inWorld = false;
    }
    // Copied, as Detach erases from both lists while the loop runs.
    std::vector<ColliderState*> moving = b->solids;
    moving.insert(moving.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderState* c : moving)
        Detach(*c);
    // Cleared before the Attach calls below: FindBody skips a body without state, so it finds the
    // next one up or none.
    rb.state_ = nullptr;
    // Must come after the detaching, since taking off a solid part queues the body through
    // TakeOut. A freed state left in dirtyBodies_ would be rebuilt by the next Sync.
    if (b->queued) dirtyBodies_.erase(std::find(dirtyBodies_.begin(), dirtyBodies_.end(), b));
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
    c.onBodyObject = body && body->transform == c.transform;
    c.needsBuild = true;
    c.needsPlace = true;
    // Zero stands for no known pose, so that the next SyncCollider sees a difference and places
    // the collider anew.
    c.poseKey = 0;
    if (!body) return;
    // Solid colliders become parts of the body's own shape, so the body must be rebuilt. A trigger
    // keeps a collision object of its own that follows the body, and the body is left alone.
    if (c.trigger) {
        body->triggers.push_back(&c);
    } else {
        body->solids.push_back(&c);
        TakeOut(*body);
    }
}

void PhysicsScene::Detach(ColliderState& c) {
    if (BodyState* b = c.body) {
        // The flag says which list holds the collider, so it must still have the value it was
        // attached with; SyncCollider changes it between Detach and Attach.
        if (c.trigger) {
            EraseValue(b->triggers, &c);
        } else {
            EraseValue(b->solids, &c);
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
    // A collider without a body is static and sleeping. A trigger on a body is kept awake instead,
    // since Bullet's stock dispatcher passes over a pair when neither side is active, and a static
    // object on the other side is asleep.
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

// ---- Sync

void PhysicsScene::SyncForQuery(bool everyFrame) {
    // With everyFrame the sync runs after a step, after a joining or leaving, or in a new frame;
    // without it, only when colliders or bodies joined or left. A hundred everyFrame queries in a
    // row thus cost one sync.
    if (everyFrame ? dirty_ || world_.time().frameCount() != syncedFrame_ : membership_) Sync();
    if (everyFrame && aabbsStale_) {
        world3d_->updateAabbs();
        aabbsStale_ = false;
    }
}

void PhysicsScene::Sync(float dt) {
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
        // dt is above zero only when Step calls. A body awaiting a rebuild gets its forces after
        // BuildBody, when mass and inertia are current.
        if (dt > 0 && b.body && !b.shapeDirty) ApplyForces(b, dt);
    }
    const size_t colliderCount = colliders_.size();
    // Colliders come after the bodies, as SyncBody flags them for building or placing, and before
    // the rebuilds, as a changed solid part puts its body on dirtyBodies_.
    for (size_t i = 0; i < colliderCount; ++i) {
        PrefetchAhead(colliders_, i, [](const ColliderState& c) { __builtin_prefetch(c.collider); });
        SyncCollider(*colliders_[i]);
    }
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        BodyState& b = *dirtyBodies_[i];
        BuildBody(b);
        // Cleared only after BuildBody: its TakeOut calls MarkDirty, which would otherwise append
        // the body again and keep this loop going forever.
        b.queued = false;
        if (dt <= 0) continue;
        // forced means the first pass already used this step's forces and gravity; a second call
        // would add the gravity twice. The rebuild has woken the body, so it counts as active
        // unless kinematic.
        if (!b.forced) {
            ApplyForces(b, dt);
        } else {
            b.activeInStep = !b.kinematic;
        }
    }
    dirtyBodies_.clear();
    // Many objects added one by one (a scene or a field loading) leave the broadphase trees lopsided:
    // rebuild them, which makes rays through a crowd several times cheaper.
    const int leaves = broadphase_->m_sets[0].m_leaves + broadphase_->m_sets[1].m_leaves;
    // Needs both 64 additions and a quarter of the leaves: with 256 leaves, 64 additions are
    // enough (64 * 4 = 256), with 1000 it takes 250. Rebuilt bodies count as additions too.
    if (addedObjects_ >= 64 && addedObjects_ * 4 >= leaves) {
        broadphase_->m_sets[0].optimizeTopDown();
        broadphase_->m_sets[1].optimizeTopDown();
        addedObjects_ = 0;
    }
}

btTransform PhysicsScene::ObjectPose(const BodyState& b) const {
    // The Bullet body's frame is the object's frame times offset, so multiplying by offsetInverse
    // leads back to the object. A body due for a rebuild may hold an outdated pose or offset, so
    // the transform is read instead.
    if (!b.body || b.shapeDirty) return PoseOf(*b.transform);
    const btTransform& w = b.body->getWorldTransform();
    return b.offsetIdentity ? w : w * b.offsetInverse;
}

void PhysicsScene::SyncBody(BodyState& b) {
    const RigidBody& rb = *b.rb;
    // These four take effect without a rebuild, as ApplyForces and WriteBack read them each step.
    // The fields compared below are baked into the Bullet body, so a change queues a rebuild.
    b.useGravity = rb.useGravity;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.maxAngularVelocity = rb.maxAngularVelocity;
    if (!Same(rb.mass, b.mass) || rb.isKinematic != b.kinematic || rb.constraints != b.constraints ||
        rb.automaticCenterOfMass != b.automaticCenterOfMass ||
        (!rb.automaticCenterOfMass && !(rb.customCenterOfMass == b.customCenterOfMass)))
        MarkDirty(b);
    // WriteBack, MoveBody and BuildBody store the key of the pose they leave behind, so a
    // different key here means that something else wrote to the transform or one of its ancestors.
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
    if (!b.shapeDirty && b.body) {
        const btTransform pose = b.offsetIdentity ? PoseOf(*b.transform) : PoseOf(*b.transform) * b.offset;
        // For a kinematic body only the world transform is set: Bullet works out its velocity from
        // the previous pose to this one, which lets it push what it touches. A dynamic body is
        // simply put in place and woken.
        if (b.kinematic) {
            b.body->setWorldTransform(pose);
        } else {
            b.body->setCenterOfMassTransform(pose);
            b.body->activate(true);
        }
        if (b.inWorld) world3d_->updateSingleAabb(b.body);
    }
    for (ColliderState* c : b.triggers)
        c->needsPlace = true;
}

void PhysicsScene::SyncCollider(ColliderState& c) {
    const Collider& col = *c.collider;
    if (col.isTrigger != c.trigger) {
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
        // For a part of a body the chain ends below the body: when the body moves as a whole the
        // key stays the same and local remains valid. Without a body it runs to the root, so a
        // move of an ancestor counts.
        const Transform* stop = c.body ? c.body->transform : nullptr;
        bool reached = false;
        const uint64_t key = ChainKey(c.transform, stop, reached);
        if (key != c.poseKey) {
            if (!reached || !c.body) Reattach(c);  // reparented: it may belong to another body now
            c.poseKey = key;
            c.needsPlace = true;
            const Vector3 scale = c.transform->lossyScale();
            if (!(scale == c.scale)) {
                c.scale = scale;
                c.needsBuild = true;
            }
        }
    }
    const bool solidPart = c.body && !c.trigger;
    if (c.needsBuild) {
        // The old shape is about to be replaced, so nothing in the Bullet world may still use it:
        // for a solid part that means the body, otherwise the collider's own object.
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
                // Bullet poses carry no scale, so it is multiplied into the centre here: centre
                // (0.5, 0, 0) at scale (2, 1, 1) sits at (1, 0, 0).
                c.local = btTransform(btQuaternion::getIdentity(),
                                      ToBt(Vector3::Scale(c.scale, c.geometry.center)));
            } else {
                // Undoes only the body's position and rotation, leaving its scale in the offset:
                // with an unrotated body at (5, 0, 0), a collider centre at world (7, 1, 0)
                // becomes local (2, 1, 0).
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
    c.object->setWorldTransform(c.body ? ObjectPose(*c.body) * c.local : c.local);
    if (c.objectInWorld) world3d_->updateSingleAabb(c.object.get());
}

// ---- Building bodies

void PhysicsScene::BuildBody(BodyState& b) {
    RigidBody& rb = *b.rb;
    TakeOut(b);
    // These copies are what SyncBody compares with, so they must be refreshed here or the body
    // would be queued again on each sync.
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.constraints = rb.constraints;
    b.automaticCenterOfMass = rb.automaticCenterOfMass;
    b.customCenterOfMass = rb.customCenterOfMass;

    for (ColliderState* c : b.solids)
        if (c->shape) b.parts.push_back(c);
    // Parts keep creation order, so a scene builds the same compound every time.
    std::sort(b.parts.begin(), b.parts.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });

    // Centre of mass: the volume-weighted centre of the parts (uniform density), unless set.
    Vector3 com;
    if (!b.automaticCenterOfMass) {
        com = b.customCenterOfMass;
    } else if (!b.parts.empty()) {
        // Volumes 1 and 3 with centres at x = 0 and x = 4 give 12 / 4 = 3. When no part has
        // volume, the plain average of the centres is used, which avoids dividing by zero.
        float volume = 0;
        btVector3 sum(0, 0, 0), plain(0, 0, 0);
        for (const ColliderState* c : b.parts) {
            const btVector3 middle = c->local * c->centroid;
            volume += c->volume;
            sum += middle * c->volume;
            plain += middle;
        }
        com = FromBt(volume > 0 ? sum / volume : plain / static_cast<float>(b.parts.size()));
    }
    const float mass = b.kinematic ? 0.0f : (rb.mass > kMinMass ? rb.mass : kMinMass);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = &b.empty;
    if (b.parts.size() == 1 && b.automaticCenterOfMass && b.parts[0]->centroid.isZero()) {
        // One part: the Bullet frame is the part's own, so Bullet uses the shape as it is.
        b.offset = b.parts[0]->local;
        shape = b.parts[0]->shape;
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    } else {
        b.offset = btTransform(btQuaternion::getIdentity(), ToBt(com));
        const btTransform toOffset = b.offset.inverse();
        if (!b.parts.empty()) {
            // Above eight parts the compound gets its own box tree. Children go in in the order of
            // parts, and RayQuery::Process relies on child i being parts[i].
            b.compound =
                std::make_unique<btCompoundShape>(b.parts.size() > 8, static_cast<int>(b.parts.size()));
            float volume = 0;
            for (const ColliderState* c : b.parts)
                volume += c->volume;
            btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (ColliderState* c : b.parts) {
                const btTransform child = toOffset * c->local;
                b.compound->addChildShape(child, c->shape);
                if (mass <= 0) continue;
                // Mass is shared by volume: a mass of 10 over volumes 1 and 3 gives 2.5 and 7.5.
                // Without volume each part gets the same.
                const float share =
                    volume > 0 ? mass * c->volume / volume : mass / static_cast<float>(b.parts.size());
                btVector3 own;
                c->shape->calculateLocalInertia(share, own);
                // Rotated into the body frame, then moved to the centre of mass (parallel axes).
                const btMatrix3x3& r = child.getBasis();
                const btMatrix3x3 rotated = r.scaled(own) * r.transpose();
                const btVector3 d = child * c->centroid;  // Bullet's inertia is about the shape's middle
                // Holds the squared distance on the diagonal minus the products of d's components.
                // A share of 2.5 at d = (2, 0, 0) adds 2.5 * 4 = 10 about y and z and nothing
                // about x.
                const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                                        -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                                        -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
                for (int i = 0; i < 3; ++i)
                    sum[i] += rotated[i] + shift[i] * share;
            }
            // Bullet takes a diagonal inertia along the body's axes, so the off-diagonal terms are
            // dropped.
            inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
            shape = b.compound.get();
            b.usesCompound = true;
        } else if (mass > 0) {
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
        }
    }
    b.offsetInverse = b.offset.inverse();
    b.offsetIdentity = IsIdentity(b.offset);
    b.centerOfMass = b.usesCompound || b.parts.empty() ? com : FromBt(b.offset.getOrigin());

    const btTransform objectPose = PoseOf(*b.transform);
    const btTransform pose = b.offsetIdentity ? objectPose : objectPose * b.offset;
    btVector3 v(0, 0, 0), w(0, 0, 0);
    if (!b.body) {
        v = ToBt(rb.velocity_);
        w = ToBt(rb.angularVelocity_);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.MakeBody(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyTag);
    } else {
        v = b.body->getLinearVelocity();
        w = b.body->getAngularVelocity();
        // The centre of mass may have moved: keep the velocity of the body's points.
        v += w.cross(pose.getOrigin() - b.body->getCenterOfMassPosition());
        b.body->setCollisionShape(shape);
    }
    btRigidBody& body = *b.body;
    body.setMassProps(mass, inertia);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    const int32_t k = b.constraints;
    body.setLinearFactor(
        btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    body.setDamping(0, 0);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    body.setCenterOfMassTransform(pose);
    if (b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(v * body.getLinearFactor());
        body.setAngularVelocity(w * body.getAngularFactor());
        // Forced, because the plain setter will not leave DISABLE_DEACTIVATION, the state of a
        // body that was kinematic until now.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    world3d_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    ++addedObjects_;
    b.shapeDirty = false;
    b.poseKey = ChainKey(b.transform);
    for (ColliderState* c : b.triggers)
        PlaceOwnObject(*c);
}

void PhysicsScene::MoveBody(BodyState& b, const Vector3* position, const Quaternion* rotation,
                            bool teleport) {
    Transform& t = *b.transform;
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    // Without the new key the next SyncBody would take this write for a fresh one and place the
    // body a second time.
    b.poseKey = ChainKey(b.transform);
    if (!b.body || b.shapeDirty) return;  // the rebuild places it
    const btTransform pose = b.offsetIdentity ? PoseOf(t) : PoseOf(t) * b.offset;
    if (b.kinematic) {
        b.body->setWorldTransform(pose);
        // Bullet measures a kinematic body's speed from the interpolation pose to the world pose.
        // With both the same, a teleport is a jump without speed.
        if (teleport) b.body->setInterpolationWorldTransform(pose);
    } else {
        b.body->setCenterOfMassTransform(pose);
        b.body->activate(true);
    }
    if (b.inWorld) world3d_->updateSingleAabb(b.body);
    for (ColliderState* c : b.triggers)
        PlaceOwnObject(*c);
}

// ---- Step

void PhysicsScene::ApplyForces(BodyState& b, float dt) {
    btRigidBody* body = b.body;
    b.forced = true;
    b.activeInStep = false;
    if (!body || !b.inWorld || b.kinematic) {
        ClearForces(b);
        return;
    }
    if (b.hasForces) body->activate();
    if (!body->isActive()) {
        b.stepVelocity = Vector3();  // asleep: still
        return;
    }
    b.activeInStep = true;
    btVector3 v = body->getLinearVelocity();
    btVector3 w = body->getAngularVelocity();
    if (b.hasForces) {
        const float invMass = body->getInvMass();
        // With mass 2 and dt 0.02 a force of 10 adds 10 * 0.5 * 0.02 = 0.1 and an impulse of 10
        // adds 5; acceleration and velocity change go in without the mass.
        v += ToBt((b.force * invMass + b.acceleration) * dt + b.impulse * invMass + b.velocityChange);
        w += body->getInvInertiaTensorWorld() * ToBt(b.torque * dt + b.angularImpulse) +
             ToBt(b.angularAcceleration * dt + b.angularVelocityChange);
        ClearForces(b);
    }
    if (b.useGravity) v += ToBt(physics_.gravity * dt);
    // The factor stops at zero: drag 0.5 at dt 0.02 keeps 0.99 of the speed, while drag 60 would
    // give 1 - 1.2 and turn the body around. Coming after gravity, it also brakes what gravity
    // just added.
    if (b.drag != 0) v *= std::max(0.0f, 1.0f - b.drag * dt);
    if (b.angularDrag != 0) w *= std::max(0.0f, 1.0f - b.angularDrag * dt);
    if (b.constraints != 0) {
        v *= body->getLinearFactor();
        w *= body->getAngularFactor();
    }
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    b.stepVelocity = FromBt(v);
}

void PhysicsScene::WriteBack() {
    const size_t count = bodies_.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(bodies_, i, PrefetchPointees);
        BodyState& b = *bodies_[i];
        if (!b.activeInStep) continue;
        btRigidBody& body = *b.body;
        const float maxW = b.maxAngularVelocity;
        const btVector3 w = body.getAngularVelocity();
        // A negative limit means none. A spin of 20 with a limit of 7 is scaled by 0.35; its axis
        // stays the same.
        if (maxW >= 0 && w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& pose = body.getWorldTransform();
        if (b.offsetIdentity) {
            WriteTransform(*b.transform, pose);
        } else {
            WriteTransform(*b.transform, pose * b.offsetInverse);
        }
        // Marks this write as the simulation's own, so that SyncBody does not send the pose back
        // to Bullet.
        b.poseKey = ChainKey(b.transform);
        if (!b.triggers.empty()) {
            const btTransform object = b.offsetIdentity ? pose : pose * b.offsetInverse;
            for (ColliderState* c : b.triggers)
                if (c->object) c->object->setWorldTransform(object * c->local);
        }
    }
}

void PhysicsScene::Step(float dt) {
    Sync(dt);
    // With zero sub-steps allowed Bullet advances by exactly dt in a single step and carries no
    // leftover time over.
    world3d_->stepSimulation(dt, 0, dt);
    WriteBack();
    contacts_.Gather(*dispatcher_);
    // Bullet computes the boxes before it integrates, so they lag behind the poses by the step
    // just made.
    aabbsStale_ = true;
    dirty_ = true;  // the next query takes over what the contact calls change
}

// ---- Queries

namespace {

// A ray through the broadphase trees, nearest boxes first, skipping boxes beyond the nearest hit so far.
class RayQuery {
public:
    using Entry = PhysicsScene::RayStackEntry;

    RayQuery(const btVector3& from, const btVector3& dir, float length, float maxDistance, uint32_t mask,
             bool hitTriggers, std::vector<PhysicsScene::RayHit>* all, const ColliderFilter* ignore)
        : from_(from),
          dir_(dir),
          length_(length),
          maxDistance_(maxDistance),
          mask_(mask),
          hitTriggers_(hitTriggers),
          all_(all),
          ignore_(ignore) {
        // A large finite inverse keeps 0 * inverse a number where the ray runs along a face.
        for (int i = 0; i < 3; ++i)
            inverse_[i] = dir[i] == 0 ? 1e30f : 1.0f / dir[i];
    }

    // Goes depth first through the trees with a stack that the caller lends, so its memory is
    // reused from ray to ray. When only the nearest hit is wanted, each closer one shortens Reach,
    // and with it what is still worth opening.
    void Walk(const btDbvtNode* const* roots, int rootCount, std::vector<Entry>& stack) {
        stack.clear();
        for (int i = 0; i < rootCount; ++i) {
            float t;
            if (roots[i] && Enter(roots[i]->volume, t)) stack.push_back({roots[i], t});
        }
        while (!stack.empty()) {
            const Entry e = stack.back();
            stack.pop_back();
            if (e.t > Reach()) continue;
            if (e.node->isleaf()) {
                Process(static_cast<const btBroadphaseProxy*>(e.node->data));
                continue;
            }
            float t0, t1;
            const bool in0 = Enter(e.node->childs[0]->volume, t0);
            const bool in1 = Enter(e.node->childs[1]->volume, t1);
            // The nearer child goes on top, so it is searched first.
            if (in0 && in1) {
                const bool firstNearer = t0 <= t1;
                stack.push_back(firstNearer ? Entry{e.node->childs[1], t1} : Entry{e.node->childs[0], t0});
                stack.push_back(firstNearer ? Entry{e.node->childs[0], t0} : Entry{e.node->childs[1], t1});
            } else if (in0) {
                stack.push_back({e.node->childs[0], t0});
            } else if (in1) {
                stack.push_back({e.node->childs[1], t1});
            }
        }
    }

    void Process(const btBroadphaseProxy* proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A leaf's object is either a collider's own or a body. For a body with one part used
        // directly the Bullet pose is that part's pose; for a compound each child's pose is
        // multiplied in. A body without parts has nothing to hit.
        if (ColliderState* c = OwnColliderOf(o)) {
            Test(*c, o->getWorldTransform(), o);
        } else if (BodyState* b = BodyOf(o)) {
            const btTransform& w = o->getWorldTransform();
            if (!b->usesCompound) {
                if (!b->parts.empty()) Test(*b->parts[0], w, o);
            } else {
                for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
                    Test(*b->parts[static_cast<size_t>(i)], w * b->compound->getChildTransform(i), o);
            }
        }
    }

    PhysicsScene::RayHit nearest;
    bool found = false;

private:
    void Test(ColliderState& c, const btTransform& pose, const btCollisionObject* o) {
        const uint32_t layer = static_cast<uint32_t>(c.collider->object().layer());
        if (!((1u << layer) & mask_)) return;
        if (c.trigger && !hitTriggers_) return;
        float t = 0;
        btVector3 n;
        if (c.ray.kind == RayShape::Kind::Bullet) {
            if (!TestWithBullet(c, pose, o, t, n)) return;
        } else {
            const btMatrix3x3& basis = pose.getBasis();
            // Vector times matrix multiplies by the transpose, which for a rotation is the
            // inverse, so this takes the ray into the shape's frame. Lengths are kept, so t is
            // also the distance in the world; only the normal has to be turned back.
            const btVector3 lo = (from_ - pose.getOrigin()) * basis;
            const btVector3 ld = dir_ * basis;
            if (!RayPrimitive(c.ray, lo, ld, t, n)) return;
            n = basis * n;
        }
        if (t > maxDistance_) return;
        // Asked only of what the ray really meets, and before the hit can shorten the walk.
        if (ignore_ && (*ignore_)(*c.collider)) return;
        PhysicsScene::RayHit hit{&c, t, n};
        if (all_) all_->push_back(hit);
        // Equal distances go to the older collider, so the result does not depend on the order in
        // which the trees are walked.
        if (!found || t < nearest.distance ||
            (t == nearest.distance && c.serial < nearest.collider->serial)) {
            nearest = hit;
            found = true;
        }
    }

    // Meshes and hulls: Bullet's own test, on the part of the ray inside the shape's box (for precision).
    bool TestWithBullet(ColliderState& c, const btTransform& pose, const btCollisionObject* o, float& t,
                        btVector3& n) {
        btVector3 lo, hi;
        c.shape->getAabb(pose, lo, hi);
        float t0 = 0, t1 = length_;
        for (int i = 0; i < 3; ++i) {
            if (dir_[i] == 0) {
                if (from_[i] < lo[i] || from_[i] > hi[i]) return false;
                continue;
            }
            float a = (lo[i] - from_[i]) * inverse_[i];
            float b = (hi[i] - from_[i]) * inverse_[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        // A small margin on both ends keeps a surface lying right on the box's face inside the
        // segment. For a box met from 500 to 502 Bullet gets 499.999 to 502.001 rather than the
        // full ray, whose hit fraction would be much coarser.
        t0 = std::max(0.0f, t0 - 1e-3f);
        t1 = std::min(length_, t1 + 1e-3f);
        const btVector3 a = from_ + dir_ * t0, b = from_ + dir_ * t1;
        btCollisionWorld::ClosestRayResultCallback result(a, b);
        result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btTransform fromPose(btQuaternion::getIdentity(), a), toPose(btQuaternion::getIdentity(), b);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o), c.shape, pose,
                                        result);
        if (!result.hasHit()) return false;
        // The fraction runs over the shortened segment: 0.5 of 499.999 to 502.001 is a distance of
        // 501.
        t = t0 + result.m_closestHitFraction * (t1 - t0);
        n = result.m_hitNormalWorld.normalized();
        return true;
    }

    // How far along the ray a box must start to matter: the nearest hit so far, unless all are wanted.
    float Reach() const { return !all_ && found && nearest.distance < length_ ? nearest.distance : length_; }

    bool Enter(const btDbvtVolume& v, float& t) const {
        const btVector3& lo = v.Mins();
        const btVector3& hi = v.Maxs();
        // Keeps the stretch of ray between each pair of faces. From the origin, direction (0.6,
        // 0.8, 0) meets a box of x 3 to 6, y 0 to 8 and z -1 to 1 over 5 to 10 and 0 to 10, with
        // no limit from z, so it enters at 5. A ray starting inside the box enters at 0.
        float tmin = 0, tmax = Reach();
        for (int i = 0; i < 3; ++i) {
            float a = (lo[i] - from_[i]) * inverse_[i];
            float b = (hi[i] - from_[i]) * inverse_[i];
            if (a > b) std::swap(a, b);
            tmin = std::max(tmin, a);
            tmax = std::min(tmax, b);
            if (tmin > tmax) return false;
        }
        t = tmin;
        return true;
    }

    btVector3 from_, dir_, inverse_;
    float length_, maxDistance_;
    uint32_t mask_;
    bool hitTriggers_;
    std::vector<PhysicsScene::RayHit>* all_;
    const ColliderFilter* ignore_;
};

}  // namespace

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                           uint32_t layerMask, TriggerQuery triggers, RayHit& nearest,
                           std::vector<RayHit>* all, bool everyFrame, const ColliderFilter* ignore) {
    // Written this way round so that NaN is turned away along with negative distances.
    if (!(maxDistance >= 0)) return false;
    // Before the roots are read, since a sync may add objects or rebuild the trees.
    SyncForQuery(everyFrame);
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), dir = ToBt(unitDirection);
    RayQuery query(from, dir, length, maxDistance, layerMask, triggers == TriggerQuery::Hit, all, ignore);
    // The broadphase keeps two trees, one for objects that moved lately and one for those at rest;
    // a ray has to search both.
    const btDbvtNode* roots[2] = {broadphase_->m_sets[0].m_root, broadphase_->m_sets[1].m_root};
    query.Walk(roots, 2, rayStack_);
    if (all) {
        std::sort(all->begin(), all->end(), [](const RayHit& a, const RayHit& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.collider->serial < b.collider->serial;
        });
    }
    if (!query.found) return false;
    nearest = query.nearest;
    return true;
}

RaycastHit PhysicsScene::MakeHit(const RayHit& h, const Vector3& origin, const Vector3& unitDirection) const {
    RaycastHit out;
    out.distance = h.distance;
    out.point = origin + unitDirection * h.distance;
    out.normal = FromBt(h.normal);
    out.collider = Ref<Collider>(h.collider->collider);
    // A hit on a body's part reports the body's transform, not that of the child object holding
    // the collider; the collider reference still leads to the child.
    if (const BodyState* b = h.collider->body) {
        out.rigidbody = Ref<RigidBody>(b->rb);
        out.transform = Ref<Transform>(b->transform);
    } else {
        out.transform = Ref<Transform>(h.collider->transform);
    }
    return out;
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
    // Two solid parts of one body share one Bullet object and never form a pair.
    if (!oa || !ob || oa == ob) return;
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    // Cleaning frees the pair's collision algorithm and its contact points but keeps the pair.
    // Where the two bodies have other parts that still collide, the next step works out their
    // contacts afresh.
    if (btBroadphasePair* pair = cache->findPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle()))
        cache->cleanOverlappingPair(*pair, dispatcher_.get());
}

}  // namespace engine
