// ScaleMode: how a texture drawn by the GUI fits its rectangle.
#pragma once

#include "engine/core/Fields.h"

namespace engine {

enum class ScaleMode {
    StretchToFill,  // fill the rectangle, ignoring the texture's aspect
    ScaleAndCrop,   // fill it keeping the aspect, cropping what sticks out
    ScaleToFit,     // fit inside it keeping the aspect
};

}  // namespace engine

KOSMARA_ENUM(engine::ScaleMode, {"StretchToFill", engine::ScaleMode::StretchToFill},
             {"ScaleAndCrop", engine::ScaleMode::ScaleAndCrop}, {"ScaleToFit", engine::ScaleMode::ScaleToFit})
