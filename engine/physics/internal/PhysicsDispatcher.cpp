// IgnoreCollision at the level of whole collision objects.
#include "engine/physics/internal/PhysicsDispatcher.h"

#include "engine/physics/internal/IgnoreSet.h"
#include "engine/physics/internal/ObjectTags.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace engine {
namespace {

// The colliders a collision object stands for: its own, or a body's parts.
struct Parts {
    ColliderState* single = nullptr;
    const BodyState* body = nullptr;

    size_t size() const { return single ? 1 : (body ? body->partCount() : 0); }
    ColliderState& operator[](size_t i) const { return single ? *single : *body->part(i); }
    bool AnyIgnores() const {
        for (size_t i = 0; i < size(); ++i)
            if ((*this)[i].hasIgnores) return true;
        return false;
    }
};

Parts PartsOf(const btCollisionObject* o) {
    Parts p;
    if (ColliderState* c = OwnColliderOf(o)) {
        p.single = c;
    } else if (BodyState* b = BodyOf(o)) {
        p.body = b;
    }
    return p;
}

}  // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* configuration, const IgnoreSet& ignores)
    : btCollisionDispatcher(configuration), ignores_(ignores) {
    // Kinematic and static objects meet here on purpose (triggers); no warning for it.
    setDispatcherFlags(getDispatcherFlags() | CD_STATIC_STATIC_REPORTED);
}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
    if (ignores_.empty()) return true;
    const Parts a = PartsOf(body0), b = PartsOf(body1);
    if (!a.AnyIgnores() || !b.AnyIgnores()) return true;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (!a[i].scene->Ignored(a[i], b[j])) return true;
    return false;
}

}  // namespace engine
