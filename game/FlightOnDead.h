// Base of a craft's death callbacks: receives the kit damage manager's "OnDead" with the shooter.
//
// The damage manager dispatches "OnDead" by name to the dying craft's object, once per death, before it
// destroys the craft; each subclass reacts in OnDead. The base does nothing.
#pragma once
#include "engine/Engine.h"

class FlightOnDead : public engine::Behaviour {
    KOSMARA_COMPONENT(FlightOnDead, engine::Behaviour)

    // `killer` is the scene object that fired the fatal hit; empty when unknown or already destroyed.
    virtual void OnDead(engine::Ref<engine::SceneObject> killer);
};
