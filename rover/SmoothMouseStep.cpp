/*
 * Turns one frame of raw mouse movement into an eased step and adds it to running angles; both are
 * kept by the caller, which must pass the same pair every frame.
 */
#include "rover/SmoothMouseStep.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

void SmoothMouseStep(engine::Input& input, const engine::Vector2& sensitivity,
                     const engine::Vector2& smoothing, engine::Vector2& smoothMouse,
                     engine::Vector2& mouseAbsolute) {
    // Scaling by smoothing makes up for the easing below. With sensitivity 2 and smoothing 3, a
    // single raw step of 1 gives 6, which arrives as 2, then 1.33, then 0.89, adding up towards 6.
    const engine::Vector2 d(input.GetAxisRaw("Mouse X") * sensitivity.x * smoothing.x,
                            input.GetAxisRaw("Mouse Y") * sensitivity.y * smoothing.y);
    smoothMouse.x = engine::Mathf::Lerp(smoothMouse.x, d.x, 1.0f / smoothing.x);
    smoothMouse.y = engine::Mathf::Lerp(smoothMouse.y, d.y, 1.0f / smoothing.y);
    mouseAbsolute += smoothMouse;
}
