// The craft folder's component types under their content names.
#include "craft/CraftTypes.h"

#include "craft/Corvane_Example_Keys_01.h"
#include "craft/Corvane_SwitchEngine_01.h"
#include "craft/Halvern_Example_Keys_01.h"
#include "craft/Halvern_Joystick_01.h"
#include "craft/Halvern_SwitchEngine_01.h"
#include "engine/core/TypeRegistry.h"

// Makes the five spacecraft components known to the type registry, each under a string equal to
// its class name. For the two ship controllers it also binds their start operations by name; the
// key drivers and the joystick expose no methods.
void RegisterCraftTypes(engine::TypeRegistry& r) {
    r.Register<Halvern_SwitchEngine_01>("Halvern_SwitchEngine_01")
        .Method("HalvernReactorAnimStart", &Halvern_SwitchEngine_01::HalvernReactorAnimStart)
        .Method("HalvernHangarAnimAStart", &Halvern_SwitchEngine_01::HalvernHangarAnimAStart);
    r.Register<Halvern_Example_Keys_01>("Halvern_Example_Keys_01");
    r.Register<Halvern_Joystick_01>("Halvern_Joystick_01");
    // The selector has to be written before one of these operations is called, since none of them
    // takes an argument. The end callbacks stay private.
    r.Register<Corvane_SwitchEngine_01>("Corvane_SwitchEngine_01")
        .Method("CorvaneWingAnimStart", &Corvane_SwitchEngine_01::CorvaneWingAnimStart)
        .Method("CorvaneCockpitAnimStart", &Corvane_SwitchEngine_01::CorvaneCockpitAnimStart)
        .Method("CorvaneGearAnimStart", &Corvane_SwitchEngine_01::CorvaneGearAnimStart);
    r.Register<Corvane_Example_Keys_01>("Corvane_Example_Keys_01");
}
