// Staggers the start delays of a row of particle-system lights so that they flash one after another:
// light k starts k x repeatTime seconds late (the delay is built by repeated addition).
//
// The delays are set once, on the first frame, before the systems' first emission. An entry without a
// particle system stops the assignment there with a null-reference error; later lights keep their
// authored delays.
#pragma once
#include <vector>

#include "engine/Engine.h"

namespace brightmoth::hullworks {

class LedFlash : public engine::Behaviour {
    KOSMARA_COMPONENT(LedFlash, engine::Behaviour)

    // The lights, in flashing order; each carries a particle system.
    std::vector<engine::Ref<engine::SceneObject>> Flash;
    // Delay step between two neighbouring lights, seconds.
    float repeatTime = 0.1f;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;

private:
    void modifyDelay();

    float delayInc = 0;
};

}  // namespace brightmoth::hullworks
