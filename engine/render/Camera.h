// A view into the scene: projection settings, the main-camera lookup and conversions between screen
// pixels (from the top-left, as the GUI uses them) and world space.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/data/Ray.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/CameraClearFlags.h"

namespace engine {

class World;

class Camera : public Behaviour {
    KOSMARA_COMPONENT(Camera, Behaviour)

    Camera();

    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw in order of increasing depth.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    // Bit i set: objects on layer i are drawn. -1 draws every layer.
    int32_t cullingMask = -1;
    bool orthographic = false;
    // Half the view height in world units (orthographic).
    float orthographicSize = 5.0f;

    // The first enabled camera (in creation order) whose object is tagged "MainCamera"; null when none.
    static Camera* main(World& world);
    // Every enabled camera, in creation order.
    static std::vector<Camera*> allCameras(World& world);

    // Width over height of the screen, unless set explicitly.
    float aspect() const;
    void SetAspect(float value) { aspect_ = value; }
    void ResetAspect() { aspect_ = 0.0f; }
    int pixelWidth() const;
    int pixelHeight() const;

    // A ray from the near plane through the screen pixel (x right, y down from the top-left).
    Ray ScreenPointToRay(const Vector2& screenPos) const;
    Ray ScreenPointToRay(const Vector3& screenPos) const {
        return ScreenPointToRay(Vector2(screenPos.x, screenPos.y));
    }
    // x, y: screen pixels from the top-left; z: distance in front of the camera along its forward axis
    // (negative behind it, where x and y mirror).
    Vector3 WorldToScreenPoint(const Vector3& worldPos) const;
    // The inverse: the point at screen pixel (x, y) lying z units in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPos) const;
    // Viewport coordinates run from (0, 0) at the top-left to (1, 1) at the bottom-right.
    Ray ViewportPointToRay(const Vector2& viewportPos) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPos) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPos) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Fields(FieldVisitor& f) override;

    uint64_t sequence() const { return sequence_; }

private:
    friend class CameraProjection;
    // Half extents of the view at unit distance (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
    // The camera-space point at viewport (vx, vy) and depth z.
    Vector3 ViewportToCamera(float vx, float vy, float z) const;

    float aspect_ = 0.0f;  // 0: follow the screen
    uint64_t sequence_;
};

}  // namespace engine
