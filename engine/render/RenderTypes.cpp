// Registration of the render folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
