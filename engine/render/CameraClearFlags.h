// What a camera clears its view to before drawing.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

}  // namespace engine

KOSMARA_ENUM(engine::CameraClearFlags, {"Skybox", engine::CameraClearFlags::Skybox},
             {"SolidColor", engine::CameraClearFlags::SolidColor}, {"Depth", engine::CameraClearFlags::Depth},
             {"Nothing", engine::CameraClearFlags::Nothing})
