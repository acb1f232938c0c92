// The shadow and probe switches of a renderer.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

// Renderer starts with On for shadows and BlendProbes for both probe switches, so these
// enumerators serve as its defaults.
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
enum class LightProbeUsage { Off, BlendProbes, UseProxyVolume, CustomProvided };
enum class ReflectionProbeUsage { Off, BlendProbes, BlendProbesAndSkybox, Simple };

}  // namespace engine

// Renderer::Fields hands these enums to a visitor, and the tables give each enumerator its text.
// An enumerator added above needs an entry here too. The macros stand outside the namespace, hence
// the fully qualified names.
KOSMARA_ENUM(engine::ShadowCastingMode, {"Off", engine::ShadowCastingMode::Off},
             {"On", engine::ShadowCastingMode::On}, {"TwoSided", engine::ShadowCastingMode::TwoSided},
             {"ShadowsOnly", engine::ShadowCastingMode::ShadowsOnly})
KOSMARA_ENUM(engine::LightProbeUsage, {"Off", engine::LightProbeUsage::Off},
             {"BlendProbes", engine::LightProbeUsage::BlendProbes},
             {"UseProxyVolume", engine::LightProbeUsage::UseProxyVolume},
             {"CustomProvided", engine::LightProbeUsage::CustomProvided})
KOSMARA_ENUM(engine::ReflectionProbeUsage, {"Off", engine::ReflectionProbeUsage::Off},
             {"BlendProbes", engine::ReflectionProbeUsage::BlendProbes},
             {"BlendProbesAndSkybox", engine::ReflectionProbeUsage::BlendProbesAndSkybox},
             {"Simple", engine::ReflectionProbeUsage::Simple})
