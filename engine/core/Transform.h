// Position, rotation and scale of a scene object, and its place in the object hierarchy.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ChildList.h"
#include "engine/core/Component.h"
#include "engine/core/Space.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform final : public Component {
    KOSMARA_OBJECT(Transform, Component)

    // Local pose, relative to the parent.
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    // Local writes are inline: behaviours make them every frame.
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch(kPosition | kMatrix, kPosition | kMatrix);
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q.Normalized();
        Touch(kRotation | kMatrix, kRotation | kPosition | kMatrix);
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch(kScale | kMatrix, kScale | kPosition | kMatrix);
    }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose. Computed on first read and kept until a local write on the chain above (or on the
    // object itself) makes it stale, so a pose read many times per frame costs one walk of the chain.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    Vector3 lossyScale() const;
    // Local to world: the parent's matrix times the local TRS, cached like the pose. A hierarchy with
    // non-uniform scale under rotation gives a skewed matrix, which no position, rotation and scale
    // triple can.
    const Matrix4x4& localToWorldMatrix() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f);

    // Space::Self: local = local * Euler(e). Space::World: world = Euler(e) * world.
    void Rotate(const Vector3& euler, Space space = Space::Self) {
        if (space == Space::Self) {
            SetLocalRotation(localRotation_ * Quaternion::Euler(euler));
        } else {
            SetRotation(Quaternion::Euler(euler) * rotation());
        }
    }
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    // Space::Self moves along the object's own axes (rotation only, no scale).
    void Translate(const Vector3& v, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

    Vector3 TransformPoint(const Vector3& p) const;  // with scale
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;  // rotation and scale, no translation
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    // Refused (with an error) when it would make a cycle or mix a template with a live object.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_.view(); }
    int GetSiblingIndex() const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too

    // Grows on every write of the local pose; lets physics notice transforms moved by game code.
    uint64_t version() const { return version_; }
    // Grows, process-wide, each time a transform changes parent: a pose that changed while this
    // has not moved was a move, not a move into another hierarchy.
    static uint64_t reparentCount() { return reparents_.load(std::memory_order_relaxed); }

    // Watched transforms count every time their world position goes from fresh to stale (a write on
    // them or above, a re-parenting) in one process-wide counter: an index that took the positions of
    // some watched transforms, reading each, is still exact while the counter has not moved.
    void WatchPosition() const { watched_ = true; }
    static uint64_t watchedMoves() { return watchedMoves_.load(std::memory_order_relaxed); }

private:
    friend class SceneObject;
    friend class World;
    // Bits of the world pose a write can make stale.
    enum Stale : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kAll = 15 };
    // A local write: `self` goes stale here, `below` on every descendant (a walk only when some
    // descendant may still hold a fresh pose).
    void Touch(uint8_t self = kAll, uint8_t below = kAll) {
        ++version_;
        if (watched_ && (self & ~stale_ & kPosition)) watchedMoves_.fetch_add(1, std::memory_order_relaxed);
        stale_ |= self;
        if (below & ~staleBelow_) MarkChildrenStale(below);
    }
    void MarkStale(uint8_t bits);
    void MarkChildrenStale(uint8_t bits);
    void Refreshed(uint8_t bit) const;

    // The local pose and what a write or a pose refresh touches come first, together, so either reads
    // as few cache lines as it can: a rotation write touches one, from localRotation_ to version_.
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    // The world pose cache. A write marks stale bits here and below; staleBelow_ records that every
    // descendant already has them, so the next write stops there. A read that refreshes a pose drops
    // that record on its ancestors. (The three bytes fill the gap before the pointer.)
    mutable uint8_t stale_ = kAll;
    mutable uint8_t staleBelow_ = kAll;  // bits known to be stale on every descendant
    mutable bool watched_ = false;
    Transform* parent_ = nullptr;  // owner of this object when set
    uint64_t version_ = 0;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_ = Quaternion::identity();
    mutable Vector3 worldScale_ = Vector3::one();
    mutable Matrix4x4 localToWorld_ = Matrix4x4::identity();
    ChildList children_;  // owned, in order
    static inline std::atomic<uint64_t> watchedMoves_{0};
    static inline std::atomic<uint64_t> reparents_{0};
};

}  // namespace engine
