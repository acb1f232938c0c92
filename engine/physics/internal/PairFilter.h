// Which collision objects Bullet's broadphase may pair (internal to engine/physics): never two parts of
// one body; solid pairs need a dynamic body on one side; pairs with a trigger need a body on one side.
#pragma once
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

}  // namespace engine
