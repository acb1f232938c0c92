// Registration of the packages' component types (on-screen joystick and buttons).
#pragma once

namespace engine {
class TypeRegistry;
}

// Registers TouchJoystick and TouchButton; call once, after engine::RegisterEngineTypes.
void RegisterPackageTypes(engine::TypeRegistry& registry);
