// The rover folder's component types under their content names.
#include "rover/RoverTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterRoverTypes(engine::TypeRegistry& r) {
    (void)r;
}
