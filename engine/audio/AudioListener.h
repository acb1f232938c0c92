// The ears of the scene: placed sounds are panned and faded from this object's pose. The mixer hears
// through the listener on the main camera's object, else the first enabled one, else the main camera.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
    KOSMARA_COMPONENT(AudioListener, Behaviour)
};

}  // namespace engine
