// What every benchmark world shares: the options of a quiet world that touches no settings file.
#pragma once
#include "engine/core/World.h"

namespace kosmara::bench {

inline engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.settingsInMemory = true;
    return o;
}

}  // namespace kosmara::bench
