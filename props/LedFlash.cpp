// Staggered light delays.
#include "props/LedFlash.h"

#include "engine/render/ParticleSystem.h"

namespace brightmoth::hullworks {

void LedFlash::OnStart() {
    modifyDelay();
}

// delayInc is a member that is not reset here, so a second call would carry on from the last delay
// instead of starting again at 0.
void LedFlash::modifyDelay() {
    for (const engine::Ref<engine::SceneObject>& light : Flash) {
        auto* system = light->GetComponent<engine::ParticleSystem>();
        if (!system)
            throw engine::NullReferenceError("Flash entry '" + light->name() + "' has no ParticleSystem");
        // The delay is stored before it grows, so the first light has none: with repeatTime 0.1,
        // three lights get 0, 0.1 and 0.2.
        system->startDelay = delayInc;
        delayInc += repeatTime;
    }
}

void LedFlash::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Flash", Flash, "The lights in flashing order; each carries a particle system");
    f("repeatTime", repeatTime, "Delay between two neighbouring lights, seconds");
}

}  // namespace brightmoth::hullworks
