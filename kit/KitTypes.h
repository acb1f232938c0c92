// Registration of the flight-combat kit's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

// Every kit component under its content name, with its requirements and the methods callable by name.
void RegisterKitTypes(engine::TypeRegistry& r);
