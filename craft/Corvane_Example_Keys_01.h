// The fighter's keyboard driver: F wings, C canopy, G gear (each only while its animation is idle),
// R afterburner on or off.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class Corvane_SwitchEngine_01;

class Corvane_Example_Keys_01 : public engine::Behaviour {
    KOSMARA_COMPONENT(Corvane_Example_Keys_01, engine::Behaviour)

protected:
    void OnCreate() override;
    void OnUpdate() override;

public:
    // The keyboard's toggles: 1 after the key selected out/open, 0 after it selected back/closed.
    int32_t animASwitch() const { return AnimASwitch; }
    int32_t animBSwitch() const { return AnimBSwitch; }
    int32_t animCSwitch() const { return AnimCSwitch; }

private:
    engine::Ref<Corvane_SwitchEngine_01> compReactor;  // found on creation
    int32_t AnimASwitch = 0;
    int32_t AnimBSwitch = 0;
    int32_t AnimCSwitch = 0;
};
