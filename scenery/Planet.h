// Spins a planet of the backdrop by a constant rate of Euler angles about its own axes.
#pragma once
#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class Planet : public engine::Behaviour {
    KOSMARA_COMPONENT(Planet, engine::Behaviour)

    // Degrees per second about the planet's own x, y and z axes.
    engine::Vector3 planetRotation{0, 0, 0};

protected:
    void OnStart() override { _cacheTransform = &transform(); }
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("planetRotation", planetRotation,
          "Spin about the planet's own x, y and z axes, degrees per second");
    }

private:
    engine::Ref<engine::Transform> _cacheTransform;
};

}  // namespace Vantrel::Kosmara
