// Publishes its object's world position each frame as the global shader vector "_AsteroidOrigin", the
// point from which fading asteroids measure their distance. Made on demand on the main camera.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class AsteroidFadeOrigin : public engine::Behaviour {
    KOSMARA_COMPONENT(AsteroidFadeOrigin, engine::Behaviour)

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    int32_t _shaderIDOrigin = 0;
};

}  // namespace Vantrel::Kosmara
