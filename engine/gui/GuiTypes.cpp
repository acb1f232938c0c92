// Registration of the gui folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterGuiTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
