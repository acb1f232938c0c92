// Broadphase pair rules, decided from the states the collision objects carry.
#include "engine/physics/internal/PairFilter.h"

#include "engine/physics/internal/ObjectTags.h"

namespace engine {
namespace {

struct Side {
    const BodyState* body = nullptr;  // own body, or the body an attached trigger moves with
    bool trigger = false;
    bool dynamic = false;
    bool empty = false;  // a body without solid parts
};

Side Describe(const btBroadphaseProxy* proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Side s;
    if (const BodyState* b = BodyOf(o)) {
        s.body = b;
        s.dynamic = !b->kinematic;
        s.empty = b->partCount() == 0;
    } else if (const ColliderState* c = OwnColliderOf(o)) {
        s.body = c->body;
        s.trigger = c->trigger;
    } else {
        s.empty = true;
    }
    return s;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const Side a = Describe(proxy0);
    const Side b = Describe(proxy1);
    if (a.empty || b.empty) return false;
    if (a.body && a.body == b.body) return false;
    if (!a.trigger && !b.trigger) return a.dynamic || b.dynamic;
    return a.body || b.body;
}

}  // namespace engine
