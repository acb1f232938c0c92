// Heavy ship keys: G, B and H in that order, each checked against the controller's running flags.
#include "craft/Halvern_Example_Keys_01.h"

#include "craft/Halvern_SwitchEngine_01.h"
#include "engine/input/Input.h"

using engine::Key;

void Halvern_Example_Keys_01::OnCreate() {
    compReactor = GetComponent<Halvern_SwitchEngine_01>();
}

// A choreography started by G sets the running flag, so a B in the same frame does nothing.
void Halvern_Example_Keys_01::OnUpdate() {
    const engine::Input& input = world().input();
    if (input.GetKeyDown(Key::G) && compReactor->halvernReactorAnimRunning == 0) {
        AnimSwitch = 1 - AnimSwitch;
        compReactor->halvernReactorAnimSwitch = AnimSwitch == 0 ? 0 : 1;
        compReactor->HalvernReactorAnimStart();
    }
    if (input.GetKeyDown(Key::B) && compReactor->halvernReactorAnimRunning == 0 &&
        compReactor->halvernReactorPreviousAnim == 1) {
        compReactor->halvernReactorAnimSwitch = 2;
        compReactor->HalvernReactorAnimStart();
        AnimSwitch = 0;
    }
    if (input.GetKeyDown(Key::H) && compReactor->halvernHangarAnimARunning == 0) {
        compReactor->halvernHangarAnimASwitch = 1 - compReactor->halvernHangarAnimASwitch;
        compReactor->HalvernHangarAnimAStart();
    }
}
