// PhysicsScene: ray casts through the broadphase trees, nearest boxes first.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ObjectTags.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/SceneHelpers.h"
#include "engine/physics/internal/ShapeRaycast.h"

namespace engine {
namespace {

// Rays with an infinite reach stop here.
constexpr float kMaxRayLength = 1e6f;

// A ray through the broadphase trees, nearest boxes first, skipping boxes beyond the nearest hit so far.
class RayQuery {
public:
    using Entry = PhysicsScene::RayStackEntry;

    // `length` is the capped reach that bounds the walk, `maxDistance` the caller's own limit,
    // tested on each hit. `dir` must have length 1 so that t reads as distance. `all` and `ignore`
    // are kept as pointers and have to outlive the query.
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

    // Searches all roots depth first with one shared stack, so a hit found in one tree also prunes
    // the other. The stack belongs to the caller, which keeps its storage from one ray to the
    // next.
    void Walk(const btDbvtNode* const* roots, int rootCount, std::vector<Entry>& stack) {
        stack.clear();
        for (int i = 0; i < rootCount; ++i) {
            float t;
            if (roots[i] && Enter(roots[i]->volume, t)) stack.push_back({roots[i], t});
        }
        while (!stack.empty()) {
            const Entry e = stack.back();
            stack.pop_back();
            // The reach may have shrunk since the push: a box entered at 7 is dropped once
            // something was hit at 5. A box entered at exactly 5 is still searched, so equal
            // distances reach the serial tie-break in Test.
            if (e.t > Reach()) continue;
            if (e.node->isleaf()) {
                Process(static_cast<const btBroadphaseProxy*>(e.node->data));
                continue;
            }
            // Enter sets these only when it returns true, so each is read only behind its own
            // flag.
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

    // A collider with its own object is tested at that object's pose. A body with a single
    // uncompounded part shares its frame with that part, so the body's pose serves directly. A
    // body without parts has nothing to test.
    void Process(const btBroadphaseProxy* proxy) {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ColliderState* c = OwnColliderOf(o)) {
            Test(*c, o->getWorldTransform(), o);
        } else if (BodyState* b = BodyOf(o)) {
            const btTransform& w = o->getWorldTransform();
            if (!b->usesCompound) {
                if (b->onlyPart) Test(*b->onlyPart, w, o);
            } else {
                // Child transforms are relative to the centre of mass, hence the product with the
                // body's pose. Child i has to belong to part i, or hits would name the wrong
                // collider.
                for (int i = 0; i < b->compound->getNumChildShapes(); ++i)
                    Test(*b->part(static_cast<size_t>(i)), w * b->compound->getChildTransform(i), o);
            }
        }
    }

    // Meaningful only once `found` is true; kept up to date when all hits are collected too.
    PhysicsScene::RayHit nearest;
    bool found = false;

private:
    // Runs the cheap layer and trigger checks before any geometry. The layer has to lie in 0 to
    // 31, since a wider shift of a 32-bit value is undefined.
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
            // In Bullet a vector times a matrix multiplies by the transpose, which for a rotation
            // is the inverse. This takes the ray into the shape's frame without changing lengths,
            // so t needs no conversion back; only the normal does.
            const btVector3 lo = (from_ - pose.getOrigin()) * basis;
            const btVector3 ld = dir_ * basis;
            if (!RayPrimitive(c.ray, lo, ld, t, n)) return;
            n = basis * n;
        }
        // A box that starts within reach can hold a surface beyond it, and RayPrimitive is given
        // no limit.
        if (t > maxDistance_) return;
        // Asked only of what the ray really meets, and before the hit can shorten the walk.
        if (ignore_ && (*ignore_)(*c.collider)) return;
        PhysicsScene::RayHit hit{&c, t, n};
        if (all_) all_->push_back(hit);
        // At equal distance the lower serial wins, so the answer doesn't depend on the order in
        // which the trees are walked: of serials 3 and 8, both at 5, 3 is kept.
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
            // A ray parallel to this pair of faces either lies between them all the way or misses
            // the box.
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
        // Widened a little at both ends so that a surface lying on the box's face isn't cut off
        // and a flat box still leaves a segment of some length; clamped to stay on the ray.
        t0 = std::max(0.0f, t0 - 1e-3f);
        t1 = std::min(length_, t1 + 1e-3f);
        const btVector3 a = from_ + dir_ * t0, b = from_ + dir_ * t1;
        btCollisionWorld::ClosestRayResultCallback result(a, b);
        // For convex shapes this picks Bullet's GJK cast over its faster, approximate one.
        result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btTransform fromPose(btQuaternion::getIdentity(), a), toPose(btQuaternion::getIdentity(), b);
        btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(o), c.shape, pose,
                                        result);
        if (!result.hasHit()) return false;
        // The fraction is of the clipped segment: with t0 = 9.999, t1 = 12.001 and a fraction of
        // 0.5, the hit is 11 along the whole ray.
        t = t0 + result.m_closestHitFraction * (t1 - t0);
        n = result.m_hitNormalWorld.normalized();
        return true;
    }

    // How far along the ray a box must start to matter: the nearest hit so far, unless all are wanted.
    float Reach() const { return !all_ && found && nearest.distance < length_ ? nearest.distance : length_; }

    // Narrows [0, Reach()] by the box's extent on each axis; an empty range is a miss, a mere
    // touch is not. Against a negative direction the two faces swap: from 10 with direction -1, a
    // box from 2 to 4 gives 8 and 6, so the ray enters at 6. A ray starting inside gets t = 0.
    bool Enter(const btDbvtVolume& v, float& t) const {
        const btVector3& lo = v.Mins();
        const btVector3& hi = v.Maxs();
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

// Leaves `nearest` untouched on a miss. Hits are appended to `all`, which isn't cleared here, and
// the sort covers whatever it already held.
bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& unitDirection, float maxDistance,
                           uint32_t layerMask, TriggerQuery triggers, RayHit& nearest,
                           std::vector<RayHit>* all, bool everyFrame, const ColliderFilter* ignore) {
    // Written as a negation so that NaN is turned away along with negative distances; zero is
    // allowed.
    if (!(maxDistance >= 0)) return false;
    // Has to come before the roots are read, since syncing can change the trees.
    SyncForQuery(everyFrame);
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), dir = ToBt(unitDirection);
    RayQuery query(from, dir, length, maxDistance, layerMask, triggers == TriggerQuery::Hit, all, ignore);
    // Bullet's broadphase keeps recently moved objects in one tree and settled ones in the other;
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
    // A collider that belongs to a body reports the body's transform, even when it sits on a child
    // object; one without a body reports its own.
    if (const BodyState* b = h.collider->body) {
        out.rigidbody = Ref<RigidBody>(b->rb);
        out.transform = Ref<Transform>(b->transform);
    } else {
        out.transform = Ref<Transform>(h.collider->transform);
    }
    return out;
}

}  // namespace engine
