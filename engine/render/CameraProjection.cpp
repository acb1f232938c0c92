// World-to-screen mapping of a camera, taken once.
#include "engine/render/CameraProjection.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

CameraProjection::CameraProjection(const Camera& camera)
    : inverseRotation_(Quaternion::Inverse(camera.transform().rotation())),
      position_(camera.transform().position()),
      half_(camera.HalfExtents()),
      width_(static_cast<float>(camera.pixelWidth())),
      height_(static_cast<float>(camera.pixelHeight())),
      orthographic_(camera.orthographic) {}

Vector3 CameraProjection::WorldToViewportPoint(const Vector3& worldPos) const {
    const Vector3 c = inverseRotation_ * (worldPos - position_);
    float nx, ny;
    if (orthographic_) {
        nx = c.x / half_.x;
        ny = c.y / half_.y;
    } else {
        // A point in the camera's own plane has no projection; keep the numbers finite.
        const float z = std::fabs(c.z) > 1e-7f ? c.z : (c.z < 0.0f ? -1e-7f : 1e-7f);
        nx = c.x / (z * half_.x);
        ny = c.y / (z * half_.y);
    }
    return {(nx + 1.0f) * 0.5f, (1.0f - ny) * 0.5f, c.z};
}

}  // namespace engine
