// Registration of the physics folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
