// What every benchmark world shares: the options of a quiet world that touches no settings file.
#pragma once
#include "engine/core/World.h"

namespace kosmara::bench {

// The repository's content folder by its absolute path: the engine's built-in one is found from a
// source path, which a compiler cache may have made relative to the build folder.
inline const char* ContentDir() {
    return KOSMARA_BENCH_CONTENT_DIR;
}

inline engine::WorldOptions Quiet() {
    engine::WorldOptions o;
    o.settingsInMemory = true;
    return o;
}

}  // namespace kosmara::bench
