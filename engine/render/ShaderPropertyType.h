// The kinds of value a shader property holds.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

enum class ShaderPropertyType { Float, Range, Color, Vector, Texture };

}  // namespace engine

KOSMARA_ENUM(engine::ShaderPropertyType, {"Float", engine::ShaderPropertyType::Float},
             {"Range", engine::ShaderPropertyType::Range}, {"Color", engine::ShaderPropertyType::Color},
             {"Vector", engine::ShaderPropertyType::Vector}, {"Texture", engine::ShaderPropertyType::Texture})
