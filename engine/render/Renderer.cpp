// Shared materials and own material instances of a renderer.
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Hands out a renderer's materials either as shared or as its own copies. material() and
// materials() go through OwnAt, which copies a slot's material into the world and stores the copy
// in the slot; own_ holds the id each slot may return uncopied. The destructor destroys the copies
// listed in madeInstances_, but only while the renderer is in a world.
Renderer::~Renderer() {
    if (!InWorld()) return;
    for (ObjectId id : madeInstances_)
        if (Object* m = ObjectTable::Resolve(id)) world().DestroyImmediate(m);
}

Ref<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? Ref<Material>() : materials_[0];
}

void Renderer::SetSharedMaterial(const Ref<Material>& m) {
    if (materials_.empty()) materials_.emplace_back();
    materials_[0] = m;
}

Ref<Material> Renderer::OwnAt(size_t slot) {
    Material* shared = materials_[slot].get();
    if (!shared) return {};
    if (own_.size() <= slot) own_.resize(slot + 1);
    // Comparing ids means that a different shared material put in the slot later is copied again
    // on the next access. Outside a world the shared one is returned.
    if (shared->id() == own_[slot] || !InWorld()) return materials_[slot];
    Material& copy = world().CreateAsset<Material>(*shared);
    madeInstances_.push_back(copy.id());
    own_[slot] = copy.id();
    materials_[slot] = Ref<Material>(copy);
    return materials_[slot];
}

Ref<Material> Renderer::material() {
    return materials_.empty() ? Ref<Material>() : OwnAt(0);
}

void Renderer::SetMaterial(const Ref<Material>& m) {
    SetSharedMaterial(m);
    if (own_.empty()) own_.emplace_back();
    // Not added to madeInstances_, so the destructor leaves this material alone.
    own_[0] = m.id();
}

const std::vector<Ref<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        OwnAt(i);
    return materials_;
}

void Renderer::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("materials", materials_, "Materials of the renderer; the viewer draws with the first");
    f("shadowCastingMode", shadowCastingMode, "Kept with the renderer; the viewer draws no shadows");
    f("receiveShadows", receiveShadows, "Kept with the renderer; the viewer draws no shadows");
    f("lightProbeUsage", lightProbeUsage, "Kept with the renderer; the viewer has no light probes");
    f("reflectionProbeUsage", reflectionProbeUsage,
      "Kept with the renderer; the viewer has no reflection probes");
}

}  // namespace engine
