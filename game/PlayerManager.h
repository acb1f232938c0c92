// Marks the player's craft (other components recognise the player by it) and registers its cockpit
// cameras with the scene's view switcher, after the switcher's own cameras, in the indicator's order.
#pragma once
#include "engine/Engine.h"

class CockpitIndicator;
class PlayerController;

class PlayerManager : public engine::Behaviour {
    KOSMARA_COMPONENT(PlayerManager, engine::Behaviour)

    // The craft's own PlayerController and cockpit indicator, taken on creation.
    engine::Ref<PlayerController> PlayerControl;
    engine::Ref<CockpitIndicator> Indicate;

protected:
    void OnCreate() override;
    void OnStart() override;
};
