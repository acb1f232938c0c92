// The scenery laser's impact effect: lifts its light 5 units along the light's own up, drives it from the
// effect's particle count (50 particles: intensity 1) and removes the effect after one second.
// Unrelated to the laser cannon's LaserImpact of the global namespace.
#pragma once
#include "engine/Engine.h"
#include "engine/render/Light.h"

namespace Vantrel::Kosmara {

class LaserImpact : public engine::Behaviour {
    KOSMARA_COMPONENT(LaserImpact, engine::Behaviour)

protected:
    void OnCreate() override;
    void OnUpdate() override;

public:
    engine::Light* light() const { return _cacheLight.get(); }

private:
    engine::Ref<engine::Light> _cacheLight;
};

}  // namespace Vantrel::Kosmara
