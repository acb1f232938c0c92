// Bullet's collision dispatcher with IgnoreCollision applied (internal to engine/physics): a pair of
// objects whose every collider pair is ignored is skipped; single ignored parts of compound bodies are
// skipped by the compound child callbacks installed here.
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine {

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    explicit PhysicsDispatcher(btCollisionConfiguration* configuration);
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
};

}  // namespace engine
