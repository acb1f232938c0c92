// One frame of mouse-look smoothing, as MouseLook and RoverPilotHead both take it: the raw "Mouse X" and
// "Mouse Y" steps scaled by sensitivity and smoothing, eased into the smoothed step by 1 / smoothing
// (smoothing 1: none), and added to the accumulated angles. Each caller limits and uses the angles in
// its own order.
#pragma once
#include "engine/math/Vector2.h"

namespace engine {
class Input;
}

void SmoothMouseStep(engine::Input& input, const engine::Vector2& sensitivity,
                     const engine::Vector2& smoothing, engine::Vector2& smoothMouse,
                     engine::Vector2& mouseAbsolute);
