// Registration of the props folder's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

// Doors, containers, crates and small effects under their content names.
void RegisterPropsTypes(engine::TypeRegistry& r);
