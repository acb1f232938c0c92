// Registration of the weapons folder's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

// The game's own weapons under their content names.
void RegisterWeaponTypes(engine::TypeRegistry& r);
