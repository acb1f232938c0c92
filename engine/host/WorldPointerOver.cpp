// Frame step 4: the pointer routed to OnPointerOver. The frame host does it, as it alone sees the
// camera, the input and the physics together.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace engine {

void World::RoutePointerOver() {
    if (physics_->colliderCount() == 0 || !HasPointerOverBehaviours()) return;
    Camera* camera = Camera::main(*this);
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(input_->mousePosition());
    const float reach = camera->farClipPlane - camera->nearClipPlane;
    if (!(reach > 0)) return;
    RaycastHit hit;
    const uint32_t mask = static_cast<uint32_t>(camera->cullingMask) & kDefaultRaycastLayers;
    if (!physics_->Raycast(ray.origin, ray.direction, reach, hit, mask)) return;
    Collider* c = hit.collider.get();
    if (!c) return;
    ForEachWithHook(c->object(), Hook::PointerOver, "OnPointerOver", [](Behaviour& b) { b.OnPointerOver(); });
}

}  // namespace engine
