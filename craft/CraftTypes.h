// Registration of the craft folder's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

// The spacecraft controllers under their content names.
void RegisterCraftTypes(engine::TypeRegistry& r);
