// The rover folder's component types under their content names.
#include "rover/RoverTypes.h"

#include "engine/core/TypeRegistry.h"
#include "rover/MouseLook.h"
#include "rover/RoverAudio.h"
#include "rover/RoverControler_A.h"
#include "rover/RoverPilotHead.h"
#include "rover/RoverSuspension.h"
#include "rover/RoverWheelDrive.h"

// Enters six component classes in the given registry, each under a string equal to its class name.
// The strings are the content names, so renaming a class must not change its string.
void RegisterRoverTypes(engine::TypeRegistry& r) {
    r.Register<RoverControler_A>("RoverControler_A");
    r.Register<RoverWheelDrive>("RoverWheelDrive");
    r.Register<RoverSuspension>("RoverSuspension");
    r.Register<RoverAudio>("RoverAudio");
    r.Register<RoverPilotHead>("RoverPilotHead");
    r.Register<MouseLook>("MouseLook");
}
