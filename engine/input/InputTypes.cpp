// Registration of the input folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
