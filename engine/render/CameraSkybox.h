// The engine's own sky box of one camera: a material drawn behind everything. Game code that builds its
// own sky box disables it.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {

class CameraSkybox : public Behaviour {
    KOSMARA_COMPONENT(CameraSkybox, Behaviour)

    Ref<Material> material;

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("material", material, "Skybox material this camera draws behind everything");
    }
};

}  // namespace engine
