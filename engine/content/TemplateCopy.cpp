// Template-to-template copy: the same field copy and remapping that Instantiate does for live copies.
#include "engine/content/TemplateCopy.h"

#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {
namespace {

using Map = std::unordered_map<uint32_t, Object*>;

// Builds the copy depth first and records each source object, transform and component in map
// against its counterpart. References keep their source targets during this pass, because one may
// point at a part that is not copied yet; Remap redirects them once the whole tree exists. False
// means a component could not be added, and the recursion stops there.
bool CopyInto(const SceneObject& src, SceneObject& dst, Map& map, size_t& objects, std::string& error) {
    ++objects;
    dst.SetTag(src.tag());
    dst.SetLayer(src.layer());
    dst.SetHideFlags(src.hideFlags());
    dst.SetActive(src.activeSelf());
    Transform& t = dst.transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    // Objects, transforms and components share one map keyed by id index, so Remap needs no
    // knowledge of what kind of thing a reference targets.
    map[src.id().index] = &dst;
    map[src.transform().id().index] = &t;
    const auto& comps = src.components();
    // Starts at 1 because the transform takes the first slot: the new object already has one, and
    // its values were copied by hand above.
    for (size_t i = 1; i < comps.size(); ++i) {
        const Component& from = *comps[i];
        // Requirements come first in the source, so adding in order never adds anything twice.
        Component* to = dst.TryAddComponent(from.type(), &error);
        if (!to) return false;
        // The cast is needed because Fields() is not const; the source is only read.
        CopyFields(const_cast<Component&>(from), *to);
        if (from.type().IsA(Behaviour::StaticType()))
            static_cast<Behaviour*>(to)->SetEnabled(static_cast<const Behaviour&>(from).enabled());
        map[from.id().index] = to;
    }
    for (Transform* child : src.transform().children()) {
        SceneObject& c = SceneObject::CreateChild(dst, child->object().name());
        if (!CopyInto(child->object(), c, map, objects, error)) return false;
    }
    return true;
}

void Remap(SceneObject& o, const Map& map) {
    for (size_t i = 1; i < o.components().size(); ++i)
        ForEachRef(*o.components()[i], [&map](RefBase& r) {
            // Unset references and those whose target is gone stay as they are.
            if (!r.IsSet() || !r.GetObject()) return;
            auto it = map.find(r.id().index);
            // A miss means the target lies outside the source tree, so the reference keeps
            // pointing there.
            if (it != map.end()) r.SetId(it->second->id());
        });
    for (Transform* c : o.transform().children())
        Remap(c->object(), map);
}

}  // namespace

SceneObject* TemplateCopy::Copy(const SceneObject& source, SceneObject* parent,
                                std::unique_ptr<SceneObject>& root, size_t& objects, std::string& error) {
    SceneObject* dst = nullptr;
    if (parent) {
        dst = &SceneObject::CreateChild(*parent, source.name());
    } else {
        root = SceneObject::CreateTemplate(source.name());
        dst = root.get();
    }
    Map map;
    // On failure the part built so far stays under parent or in root, and no reference has been
    // remapped.
    if (!CopyInto(source, *dst, map, objects, error)) return nullptr;
    Remap(*dst, map);
    return dst;
}

}  // namespace engine
