// Fighter keys: F, C, G and R in that order; the three animations are independent of each other.
#include "craft/Corvane_Example_Keys_01.h"

#include "craft/Corvane_SwitchEngine_01.h"
#include "engine/input/Input.h"

using engine::Key;

// Turns key presses into animation requests: F, C and G each flip a toggle of their own, write the
// matching row number into the one selector on compReactor and start that animation at once, while
// R flips the afterburner.
void Corvane_Example_Keys_01::OnCreate() {
    compReactor = GetComponent<Corvane_SwitchEngine_01>();
}

void Corvane_Example_Keys_01::OnUpdate() {
    const engine::Input& input = world().input();
    if (input.GetKeyDown(Key::F) && compReactor->corvaneAnimARunning == 0) {
        AnimASwitch = 1 - AnimASwitch;
        // Must be set before the start call, which reads it to pick the row; the first F flips 0
        // to 1 and so selects row 1.
        compReactor->corvaneAnimSwitch = AnimASwitch == 0 ? 0 : 1;
        compReactor->CorvaneWingAnimStart();
    }
    if (input.GetKeyDown(Key::C) && compReactor->corvaneAnimBRunning == 0) {
        AnimBSwitch = 1 - AnimBSwitch;
        compReactor->corvaneAnimSwitch = AnimBSwitch == 0 ? 2 : 3;
        compReactor->CorvaneCockpitAnimStart();
    }
    if (input.GetKeyDown(Key::G) && compReactor->corvaneAnimCRunning == 0) {
        AnimCSwitch = 1 - AnimCSwitch;
        compReactor->corvaneAnimSwitch = AnimCSwitch == 0 ? 4 : 5;
        compReactor->CorvaneGearAnimStart();
    }
    if (input.GetKeyDown(Key::R)) {
        compReactor->corvaneAfterburnerOn = 1 - compReactor->corvaneAfterburnerOn;
        compReactor->corvaneEngineOn = compReactor->corvaneAfterburnerOn == 1 ? 1 : 0;
    }
}
