// Registration of the settings folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterSettingsTypes(TypeRegistry& r) {
    (void)r;
}

}  // namespace engine
