// Registration of the rover folder's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

// The rover, its pilot head and the walking look under their content names.
void RegisterRoverTypes(engine::TypeRegistry& r);
