// The scenery folder's component types under their content names.
#include "scenery/SceneryTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterSceneryTypes(engine::TypeRegistry& r) {
    (void)r;
}
