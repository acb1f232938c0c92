// Asteroid fade origin: the global "_AsteroidOrigin" from its own position.
#include "scenery/AsteroidFadeOrigin.h"

#include "engine/render/Shader.h"

namespace Vantrel::Kosmara {

void AsteroidFadeOrigin::OnStart() {
    _shaderIDOrigin = engine::Shader::PropertyToId("_AsteroidOrigin");
}

void AsteroidFadeOrigin::OnUpdate() {
    const engine::Vector3 p = transform().position();
    engine::Shader::SetGlobalVector(world(), _shaderIDOrigin, engine::Vector4(p.x, p.y, p.z, 0));
}

}  // namespace Vantrel::Kosmara
