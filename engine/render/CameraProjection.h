// A camera's world-to-screen mapping taken once, for passes that project many points (HUD markers).
//
// It holds what every projection needs (the inverse of the camera's rotation, its position, the half
// extents of the view and the screen size), so a point costs one rotation and a few products. The
// camera's own WorldToViewportPoint and WorldToScreenPoint go through it, so both give the same bits.
// Take a new one when the camera, its transform or the screen changes.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

class CameraProjection {
public:
    explicit CameraProjection(const Camera& camera);

    // x, y from (0, 0) at the top-left to (1, 1) at the bottom-right; z: distance along the view.
    Vector3 WorldToViewportPoint(const Vector3& worldPos) const;
    // x, y in screen pixels from the top-left; z: distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& worldPos) const {
        const Vector3 v = WorldToViewportPoint(worldPos);
        return {v.x * width_, v.y * height_, v.z};
    }

private:
    Quaternion inverseRotation_;
    Vector3 position_;
    Vector2 half_;
    float width_, height_;
    bool orthographic_;
};

}  // namespace engine
