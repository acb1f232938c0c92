// Registration of the ui folder's component types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
