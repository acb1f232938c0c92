// Planet spin, scaled by the frame time.
#include "scenery/Planet.h"

namespace Vantrel::Kosmara {

void Planet::OnUpdate() {
    if (engine::Transform* t = _cacheTransform.get())
        t->Rotate(planetRotation * world().time().delta(), engine::Space::Self);
}

}  // namespace Vantrel::Kosmara
