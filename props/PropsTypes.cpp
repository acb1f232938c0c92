// The props folder's component types under their content names.
#include "props/PropsTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterPropsTypes(engine::TypeRegistry& r) {
    (void)r;
}
