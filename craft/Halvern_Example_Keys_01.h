// The heavy ship's keyboard driver: G toggles cruise and landing, B brakes out of a completed cruise,
// H opens or closes the hangar door. Each key acts only while its choreography is idle.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class Halvern_SwitchEngine_01;

class Halvern_Example_Keys_01 : public engine::Behaviour {
    KOSMARA_COMPONENT(Halvern_Example_Keys_01, engine::Behaviour)

protected:
    void OnCreate() override;
    void OnUpdate() override;

public:
    // 1 after G selected cruise, 0 after G selected landing or after B.
    int32_t animSwitch() const { return AnimSwitch; }

private:
    engine::Ref<Halvern_SwitchEngine_01> compReactor;  // found on creation
    int32_t AnimSwitch = 0;
};
