// Registration of the packages' component types.
#include "packages/PackageTypes.h"

#include "engine/core/TypeRegistry.h"
#include "packages/joystick/TouchButton.h"
#include "packages/joystick/TouchJoystick.h"

// Ties each component type to a name, and makes TouchButton's Press and Release reachable by name
// too; TouchJoystick registers no methods.
void RegisterPackageTypes(engine::TypeRegistry& r) {
    r.Register<joystick::TouchJoystick>("TouchJoystick");
    r.Register<joystick::TouchButton>("TouchButton")
        .Method("Press", &joystick::TouchButton::Press)
        .Method("Release", &joystick::TouchButton::Release);
}
