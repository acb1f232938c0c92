// Camera projection and the main-camera lookup.
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/Rendering.h"

namespace engine {

namespace {

// Registers enabled cameras with the world's rendering and converts between screen pixels,
// viewport coordinates and world space. Pixels are first divided by the screen size;
// ViewportToCamera then scales by HalfExtents, and the transform's rotation and position lead to
// world space. The opposite direction goes through CameraProjection. Each camera takes its number
// from this counter on construction, starting at 1, and is added and removed under it, so
// disabling and enabling again keeps the same number.
uint64_t NextCameraSequence() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

Camera::Camera() : sequence_(NextCameraSequence()) {}

Camera* Camera::main(World& world) {
    const ObjectIndex<Camera>& cams = world.rendering().cameras();
    for (size_t i = 0; i < cams.EntryCount(); ++i) {
        Camera* c = cams.At(i);
        // An entry can be null, so it is checked before its object is read.
        if (c && c->object().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(World& world) {
    std::vector<Camera*> out;
    const ObjectIndex<Camera>& cams = world.rendering().cameras();
    for (size_t i = 0; i < cams.EntryCount(); ++i)
        if (Camera* c = cams.At(i)) out.push_back(c);
    return out;
}

int Camera::pixelWidth() const {
    // A camera outside a world has no screen to ask, so it falls back on the default Screen size.
    return InWorld() ? world().screen().width : Screen{}.width;
}
int Camera::pixelHeight() const {
    return InWorld() ? world().screen().height : Screen{}.height;
}

float Camera::aspect() const {
    // Zero or a negative value means no explicit aspect. A screen without height gives 1, which
    // avoids dividing by zero.
    if (aspect_ > 0.0f) return aspect_;
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    // In perspective this is the half height at distance 1: a field of view of 60 gives tan(30
    // degrees), about 0.577, and an aspect of 2 makes the half width about 1.155.
    const float h = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {h * aspect(), h};
}

Vector3 Camera::ViewportToCamera(float vx, float vy, float z) const {
    const Vector2 half = HalfExtents();
    const float nx = 2.0f * vx - 1.0f;
    const float ny = 1.0f - 2.0f * vy;  // viewport y grows downwards
    if (orthographic) return {nx * half.x, ny * half.y, z};
    // The view widens with depth: viewport (0.75, 0.25) with half extents (1, 1) and z = 4 gives
    // (2, 2, 4), where orthographic gives (0.5, 0.5, 4).
    return {nx * half.x * z, ny * half.y * z, z};
}

Ray Camera::ViewportPointToRay(const Vector2& viewportPos) const {
    const Transform& t = transform();
    const Quaternion rot = t.rotation();
    const Vector3 nearPoint =
        t.position() + rot * ViewportToCamera(viewportPos.x, viewportPos.y, nearClipPlane);
    if (orthographic) return Ray(nearPoint, rot * Vector3::forward());
    // The point at depth 1 serves as direction from the camera's position; nearPoint lies on the
    // same line.
    return Ray(nearPoint, rot * ViewportToCamera(viewportPos.x, viewportPos.y, 1.0f));
}

Ray Camera::ScreenPointToRay(const Vector2& screenPos) const {
    return ViewportPointToRay(
        {screenPos.x / static_cast<float>(pixelWidth()), screenPos.y / static_cast<float>(pixelHeight())});
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPos) const {
    return CameraProjection(*this).WorldToViewportPoint(worldPos);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPos) const {
    return CameraProjection(*this).WorldToScreenPoint(worldPos);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPos) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCamera(viewportPos.x, viewportPos.y, viewportPos.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPos) const {
    return ViewportToWorldPoint({screenPos.x / static_cast<float>(pixelWidth()),
                                 screenPos.y / static_cast<float>(pixelHeight()), screenPos.z});
}

void Camera::OnEnable() {
    world().rendering().AddCamera(*this, sequence_);
}

void Camera::OnDisable() {
    world().rendering().RemoveCamera(sequence_);
}

void Camera::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("fieldOfView", fieldOfView, "Vertical field of view, degrees (perspective)");
    f("nearClipPlane", nearClipPlane, "Nearest distance drawn, m");
    f("farClipPlane", farClipPlane, "Farthest distance drawn, m");
    f("depth", depth, "Cameras draw in order of increasing depth");
    f("clearFlags", clearFlags, "What fills the screen before the camera draws");
    f("backgroundColor", backgroundColor, "Colour the screen is cleared to with SolidColor");
    f("cullingMask", cullingMask, "Layers drawn: bit i set draws layer i; -1 draws every layer");
    f("orthographic", orthographic, "Draws without perspective");
    f("orthographicSize", orthographicSize, "Half the view height in world units (orthographic)");
}

}  // namespace engine
