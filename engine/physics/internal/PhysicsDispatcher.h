// Bullet's collision dispatcher with IgnoreCollision applied (internal to engine/physics): a pair of
// objects whose every collider pair is ignored is skipped; single ignored parts of compound bodies are
// skipped by the compound child callbacks installed here.
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

class IgnoreSet;

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, const IgnoreSet& ignores);
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    const IgnoreSet& ignores_;
};

}  // namespace engine
