// Registration of the packages' component types.
#include "packages/PackageTypes.h"

#include "engine/core/TypeRegistry.h"

void RegisterPackageTypes(engine::TypeRegistry& r) {
    (void)r;
}
