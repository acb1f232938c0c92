// Base of everything drawn: its materials (shared, or own instances made on first access through
// material()), and its shadow and probe switches. Disabling it hides what it draws.
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/RendererSettings.h"

namespace engine {

class Renderer : public Behaviour {
    KOSMARA_COMPONENT(Renderer, Behaviour)

    // Destroys the material instances it made (assets of the world).
    ~Renderer() override;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;

    // The first material as stored; changing it changes every renderer that shares it. Empty when none.
    Ref<Material> sharedMaterial() const;
    void SetSharedMaterial(const Ref<Material>& m);
    std::vector<Ref<Material>>& sharedMaterials() { return materials_; }
    const std::vector<Ref<Material>>& sharedMaterials() const { return materials_; }

    // This renderer's own first material: on first access a copy of the shared one ("<name> (Instance)")
    // replaces it, so changes touch no other renderer. A material given through SetMaterial, or already
    // this renderer's copy, is returned as it is. Empty without a material; on a template the shared one.
    Ref<Material> material();
    // Makes `m` this renderer's own first material, without copying it.
    void SetMaterial(const Ref<Material>& m);
    // Own instances of every material slot (see material()).
    const std::vector<Ref<Material>>& materials();

    void Fields(FieldVisitor& f) override;

protected:
    Renderer() = default;

private:
    Ref<Material> OwnAt(size_t slot);

    std::vector<Ref<Material>> materials_;
    std::vector<ObjectId> own_;            // per slot: the material returned without copying
    std::vector<ObjectId> madeInstances_;  // copies this renderer made, destroyed with it
};

}  // namespace engine
