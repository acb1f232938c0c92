// The craft folder's component types under their content names.
#include "craft/CraftTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterCraftTypes(engine::TypeRegistry& r) {
    (void)r;
}
