// Keeps a moon going: its root turns about its own up axis, carrying the child "MoonObject" around the
// root's pivot (the orbit), and that child spins about its own up axis (the moon's day).
#pragma once
#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class Moon : public engine::Behaviour {
    KOSMARA_COMPONENT(Moon, engine::Behaviour)

    // Degrees per second about the root's own up axis.
    float orbitSpeed = 0;
    // Degrees per second of "MoonObject" about its own up axis.
    float rotationSpeed = 0;

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("orbitSpeed", orbitSpeed, "Orbit about the root's own up axis, degrees per second");
        f("rotationSpeed", rotationSpeed, "Spin of \"MoonObject\" about its own up axis, degrees per second");
    }

private:
    engine::Ref<engine::Transform> _cacheTransform;
    engine::Ref<engine::Transform> _cacheMeshTransform;  // may stay empty
};

}  // namespace Vantrel::Kosmara
