// TextAnchor: where text sits inside its rectangle, one of nine places.
#pragma once

#include "engine/core/Fields.h"

namespace engine {

// Names nine positions row by row from upper to lower, left to right within a row, and pairs each
// with its spelling as text.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine

// The names are fully qualified because the macro is used outside namespace engine; a new
// enumerator needs its own pair here.
KOSMARA_ENUM(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
             {"UpperCenter", engine::TextAnchor::UpperCenter}, {"UpperRight", engine::TextAnchor::UpperRight},
             {"MiddleLeft", engine::TextAnchor::MiddleLeft},
             {"MiddleCenter", engine::TextAnchor::MiddleCenter},
             {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
             {"LowerCenter", engine::TextAnchor::LowerCenter}, {"LowerRight", engine::TextAnchor::LowerRight})
