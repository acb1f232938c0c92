// Registration of the content folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterContentTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
