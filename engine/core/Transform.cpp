// Transform pose maths and hierarchy changes.
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Every object has one: a field that grows it past its size class costs each object the whole step.
static_assert(sizeof(void*) != 8 || sizeof(Transform) <= 224);

namespace {

// Divides axis by axis and gives 0 where the divisor is 0, so a flattened axis yields 0 instead of
// infinity or NaN: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
    return Vector3(s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0);
}

const Transform* ScanChildren(const Transform& at, std::string_view name) {
    for (const Transform* c : at.children())
        if (c->object().name() == name) return c;
    return nullptr;
}

}  // namespace

// Walks on itself rather than through MarkChildrenStale: one call per node down a deep chain.
void Transform::MarkStale(uint8_t bits) {
    // Must run before stale_ takes the bits: only a step from fresh to stale counts, and
    // afterwards the mask would always be empty.
    if (watched_ && (bits & ~stale_ & kPosition)) watchedMoves_.fetch_add(1, std::memory_order_relaxed);
    stale_ |= bits;
    // Only bits not yet claimed for the whole subtree go down. With bits 11 (position, rotation,
    // matrix) and staleBelow_ 9, need is 2, so the children receive rotation alone.
    const uint8_t need = bits & ~staleBelow_;
    if (!need) return;
    staleBelow_ |= need;
    for (Transform* c : children_)
        c->MarkStale(need);
}

// Leaves this node's own bits alone, because Touch may mark fewer here than below: a rotation
// write moves the children but not the object itself.
void Transform::MarkChildrenStale(uint8_t bits) {
    const uint8_t need = bits & ~staleBelow_;
    if (!need) return;
    staleBelow_ |= need;
    for (Transform* c : children_)
        c->MarkStale(need);
}

// Each pose is computed exactly as the walk up the chain always did (the same operations in the same
// order), so a cached read returns the very bits an uncached one would.
Vector3 Transform::position() const {
    if (stale_ & kPosition) {
        // TransformPoint climbs through the local poses, so this read fills no ancestor's cache,
        // unlike rotation() and lossyScale(), which refresh each stale ancestor they pass through.
        worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        Refreshed(kPosition);
    }
    return worldPosition_;
}

Quaternion Transform::rotation() const {
    if (stale_ & kRotation) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        Refreshed(kRotation);
    }
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (stale_ & kScale) {
        // Multiplies the scales axis by axis and ignores the rotations between them, so under a
        // rotated, unevenly scaled parent it is only an approximation.
        worldScale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
        Refreshed(kScale);
    }
    return worldScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (stale_ & kMatrix) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localToWorld_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        Refreshed(kMatrix);
    }
    return localToWorld_;
}

// No ancestor may still claim that everything below it is stale. Claims only ever spread downwards, so
// the first ancestor without one has none above it either.
void Transform::Refreshed(uint8_t bit) const {
    stale_ &= ~bit;
    // Starts at the parent: this node's own staleBelow_ stays true, since refreshing its pose
    // changes nothing beneath it.
    for (Transform* a = parent_; a && (a->staleBelow_ & bit); a = a->parent_)
        a->staleBelow_ &= ~bit;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

// The order is free, as an object's own rotation does not affect its position. Both writes count,
// so version_ grows by two.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vector3& f) {
    SetRotation(Quaternion::LookRotation(f, Vector3::up()));
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot, then adds the pivot back: a half turn about y around (1, 0,
    // 0) takes (3, 0, 0) to (-1, 0, 0). The position write leaves rotation() unchanged for the
    // next line.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Translate(const Vector3& v, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * v : v));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then translation: with position (1, 0, 0), no rotation and scale 2,
    // the point (3, 0, 0) becomes (7, 0, 0) in the parent's space.
    const Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undoes the chain from the root down, then this node's steps in reverse order: (7, 0, 0) less
    // (1, 0, 0), divided by 2, is (3, 0, 0) again.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    const Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    // Tested while still signed, since a negative index would become a huge size_t in the cast.
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // A root's siblings are the world's other roots; without a world there is no list to
        // search, so the index is 0.
        if (!object().worldOrNull()) return 0;
        const auto& roots = object().world().roots();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == &object()) return static_cast<int>(i);
        return 0;
    }
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i] == this) return static_cast<int>(i);
    return 0;
}

namespace {

// The first child of `at` (in child order) named `name`. In a world the name index usually answers at
// once: a child is one of the objects with the name whose parent is `at`, so only when two or more such
// children exist, or the name is more common than `at` has children, are the children compared.
const Transform* ChildNamed(const Transform& at, std::string_view name) {
    if (const World* w = at.object().worldOrNull()) {
        const ObjectIndex<SceneObject>* named = w->ObjectsNamed(name);
        if (!named) return nullptr;
        // With three children and two objects of that name, the index is the shorter walk; with
        // fifty such objects, scanning the children is.
        if (named->size() <= at.children().size()) {
            const Transform* found = nullptr;
            for (size_t i = 0; i < named->EntryCount(); ++i) {
                const SceneObject* o = named->At(i);
                if (!o || o->transform().parent() != &at) continue;
                // A second match means child order must decide, and this loop does not follow it.
                if (found) return ScanChildren(at, name);
                found = &o->transform();
            }
            return found;
        }
    }
    return ScanChildren(at, name);
}

}  // namespace

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        // When no slash is left, substr takes the whole rest. Only the first child of each name is
        // followed; there is no way back to a later namesake.
        const Transform* next = ChildNamed(*at, path.substr(0, slash));
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Still at the start only when the path was empty, as each step goes down to a child.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    // Setting the same parent again does nothing, so the sibling order and the counters stay as
    // they are.
    if (newParent == parent_) return;
    SceneObject& self = object();
    // IsChildOf is true for the object itself, so this also refuses making it its own parent.
    if (newParent && newParent->IsChildOf(*this)) {
        if (self.worldOrNull())
            self.world().log().Error("SetParent: '" + self.name() +
                                     "' cannot become a child of its own descendant '" +
                                     newParent->object().name() + "'");
        return;
    }
    if (newParent && newParent->object().worldOrNull() != self.worldOrNull()) {
        // The two worlds differ, so at least one exists to take the error.
        if (World* w = self.worldOrNull() ? self.worldOrNull() : newParent->object().worldOrNull())
            w->log().Error("SetParent: '" + self.name() + "' and '" + newParent->object().name() +
                           "' are not in the same world (a template and a live object cannot be joined)");
        return;
    }
    // Read before relinking; afterwards these would be worked out against the new parent.
    const Vector3 p = position();
    const Quaternion r = rotation();
    const Vector3 s = lossyScale();
    Transform* old = parent_;
    if (old) old->children_.erase(this);
    parent_ = newParent;
    // Joins as the last sibling.
    if (newParent) newParent->children_.push_back(this);
    reparents_.fetch_add(1, std::memory_order_relaxed);
    // The new ancestors may already claim that everything below them is stale, so the whole moved
    // subtree must be stale for that to hold.
    MarkStale(kAll);
    // Each setter converts through the new parent, so the link must be in place. Without this step
    // the local pose is kept and the object moves to wherever the new parent puts it.
    if (keepWorldPose) {
        SetPosition(p);
        SetRotation(r);
        // A world scale of 6 under a parent scaled by 2 gives a local 3; an axis the parent scales
        // by 0 becomes 0.
        SetLocalScale(newParent ? SafeDivide(s, newParent->lossyScale()) : s);
    }
    // Raises version_ even when the local pose was not rewritten.
    Touch();
    if (World* w = self.worldOrNull()) w->ReparentRoot(self, old, newParent);
}

}  // namespace engine
