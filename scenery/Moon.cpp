// Moon orbit and spin, both scaled by the frame time.
#include "scenery/Moon.h"

namespace Vantrel::Kosmara {

void Moon::OnStart() {
    _cacheTransform = &transform();
    // A direct child only: the name holds no '/', so Find looks one level down.
    _cacheMeshTransform = transform().Find("MoonObject");
}

void Moon::OnUpdate() {
    engine::Transform* root = _cacheTransform.get();
    if (!root) return;
    const float dt = world().time().delta();
    root->Rotate(engine::Vector3(0, orbitSpeed * dt, 0), engine::Space::Self);
    if (engine::Transform* moon = _cacheMeshTransform.get())
        moon->Rotate(engine::Vector3(0, rotationSpeed * dt, 0), engine::Space::Self);
}

}  // namespace Vantrel::Kosmara
