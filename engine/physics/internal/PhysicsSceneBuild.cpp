// PhysicsScene: building a Bullet body from its parts: centre of mass, shape and inertia, flags.
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTags.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/SceneHelpers.h"

namespace engine {

using scene::ChainKey;
using scene::PoseOf;

namespace {

// Below these speeds for two seconds a body falls asleep (Bullet's defaults would stop slow drifters).
constexpr float kSleepLinear = 0.05f;
constexpr float kSleepAngular = 0.05f;
constexpr float kMinMass = 1e-7f;

bool IsIdentity(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return t.getOrigin() == btVector3(0, 0, 0) && m.getRow(0) == btVector3(1, 0, 0) &&
           m.getRow(1) == btVector3(0, 1, 0) && m.getRow(2) == btVector3(0, 0, 1);
}

// The parts that have a shape, in creation order, so a scene builds the same compound every time.
void CollectParts(const BodyState& b, std::vector<ColliderState*>& parts) {
    parts.clear();
    for (ColliderState* c : b.solids)
        if (c->shape) parts.push_back(c);
    std::sort(parts.begin(), parts.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
}

// The volume-weighted centre of the parts (uniform density), unless the body sets its own.
Vector3 CenterOfMass(const BodyState& b, const std::vector<ColliderState*>& parts) {
    if (!b.automaticCenterOfMass) return b.customCenterOfMass;
    if (parts.empty()) return Vector3();
    float volume = 0;
    btVector3 sum(0, 0, 0), plain(0, 0, 0);
    for (const ColliderState* c : parts) {
        const btVector3 middle = c->local * c->centroid;
        volume += c->volume;
        sum += middle * c->volume;
        plain += middle;
    }
    return FromBt(volume > 0 ? sum / volume : plain / static_cast<float>(parts.size()));
}

// The shape Bullet simulates and its inertia for `mass`; sets the body frame (offset) and, for several
// parts or a moved centre, the compound of the parts about the centre of mass `com`.
btCollisionShape* ShapeAndInertia(BodyState& b, const std::vector<ColliderState*>& parts, const Vector3& com,
                                  float mass, btVector3& inertia, btCollisionShape& empty) {
    inertia = btVector3(0, 0, 0);
    if (parts.size() == 1 && b.automaticCenterOfMass && parts[0]->centroid.isZero()) {
        // One part: the Bullet frame is the part's own, so Bullet uses the shape as it is.
        b.onlyPart = parts[0];
        b.offset = parts[0]->local;
        btCollisionShape* shape = parts[0]->shape;
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        return shape;
    }
    b.offset = btTransform(btQuaternion::getIdentity(), ToBt(com));
    if (parts.empty()) {
        if (mass > 0) inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
        return &empty;
    }
    const btTransform toOffset = b.offset.inverse();
    b.compound = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
    float volume = 0;
    for (const ColliderState* c : parts)
        volume += c->volume;
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (ColliderState* c : parts) {
        const btTransform child = toOffset * c->local;
        b.compound->addChildShape(child, c->shape);
        if (mass <= 0) continue;
        const float share = volume > 0 ? mass * c->volume / volume : mass / static_cast<float>(parts.size());
        btVector3 own;
        c->shape->calculateLocalInertia(share, own);
        // Rotated into the body frame, then moved to the centre of mass (parallel axes).
        const btMatrix3x3& r = child.getBasis();
        const btMatrix3x3 rotated = r.scaled(own) * r.transpose();
        const btVector3 d = child * c->centroid;  // Bullet's inertia is about the shape's middle
        const btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                                -d.y() * d.x(), d.dot(d) - d.y() * d.y(), -d.y() * d.z(),  //
                                -d.z() * d.x(), -d.z() * d.y(), d.dot(d) - d.z() * d.z());
        for (int i = 0; i < 3; ++i)
            sum[i] += rotated[i] + shift[i] * share;
    }
    inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
    b.usesCompound = true;
    return b.compound.get();
}

// Kinematic flag, frozen axes, damping (ours is applied by hand) and sleeping thresholds.
void ApplyFlags(btRigidBody& body, const BodyState& b) {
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
}

}  // namespace

void PhysicsScene::BuildBody(BodyState& b) {
    RigidBody& rb = *b.rb;
    TakeOut(b);
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.constraints = rb.constraints;
    b.automaticCenterOfMass = rb.automaticCenterOfMass;
    b.customCenterOfMass = rb.customCenterOfMass;
    CollectParts(b, parts_);

    const Vector3 com = CenterOfMass(b, parts_);
    const float mass = b.kinematic ? 0.0f : (rb.mass > kMinMass ? rb.mass : kMinMass);
    btVector3 inertia;
    btCollisionShape* shape = ShapeAndInertia(b, parts_, com, mass, inertia, emptyShape_);
    b.offsetIdentity = IsIdentity(b.offset);
    b.centerOfMass = b.usesCompound || parts_.empty() ? com : FromBt(b.offset.getOrigin());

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
    ApplyFlags(body, b);
    body.setCenterOfMassTransform(pose);
    if (b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(v * body.getLinearFactor());
        body.setAngularVelocity(w * body.getAngularFactor());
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

}  // namespace engine
