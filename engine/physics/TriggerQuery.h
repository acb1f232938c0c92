// Whether a ray cast reports trigger volumes.
#pragma once

namespace engine {

enum class TriggerQuery {
    Hit,     // triggers are hit like solid colliders (the default)
    Ignore,  // rays pass through triggers
};

}  // namespace engine
