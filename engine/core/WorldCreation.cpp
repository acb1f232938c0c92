// World: creating objects, and instantiating templates, live objects and whole scenes.
#include "engine/core/World.h"

#include "engine/core/Fields.h"

namespace engine {

// A parent from another world is ignored and the object becomes a root. The link is made before
// Activate, which reads the parent to decide whether the new object is active.
SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    SceneObject* o;
    {
        ComponentPool::Use use(&pool_);
        o = new SceneObject(this, std::move(name));
    }
    if (parent && parent->world_ == this) {
        o->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(o->transform_);
    } else {
        roots_.push_back(o);
    }
    Register(*o);
    Activate(*o);
    return *o;
}

// Returns a copy that is unlinked, unregistered and inactive; the caller finishes it. The map
// collects source id index to copy, for FinishInstantiate. With live false the copy has no world,
// which is how CanDestroy recognises a template.
SceneObject* World::CloneTree(const SceneObject& src, std::unordered_map<uint32_t, Object*>& map, bool live) {
    // Hooks do not run while a tree is cloned, so the whole copy is made from one pool.
    ComponentPool::Use use(live ? &pool_ : nullptr);
    auto* o = new SceneObject(live ? this : nullptr, src.name_);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->hideFlags_ = src.hideFlags_;
    o->activeSelf_ = src.activeSelf_;
    o->activeInHierarchy_ = false;
    map[src.id().index] = o;
    map[src.transform_->id().index] = o->transform_;
    o->transform_->localPosition_ = src.transform_->localPosition_;
    o->transform_->localRotation_ = src.transform_->localRotation_;
    o->transform_->localScale_ = src.transform_->localScale_;
    for (size_t i = 1; i < src.components_.size(); ++i) {
        Component& from = *src.components_[i];
        // Skipping a component shifts the later ones down a slot, which InstantiateComponent has
        // to correct for.
        if (!from.type().create) continue;
        Component& to = o->Attach(std::unique_ptr<Component>(from.type().create()));
        CopyFields(from, to);
        // enabled_ is carried over here, but created_ is not, so the copy gets its own OnCreate.
        if (from.type().IsA(Behaviour::StaticType()))
            static_cast<Behaviour&>(to).enabled_ = static_cast<const Behaviour&>(from).enabled_;
        map[from.id().index] = &to;
    }
    for (Transform* child : src.transform_->children_) {
        SceneObject* c = CloneTree(child->object(), map, live);
        c->transform_->parent_ = o->transform_;
        o->transform_->children_.push_back(c->transform_);
    }
    return o;
}

// Must run after the whole source is cloned, when the map is complete. A ref to something outside
// the source finds no entry and keeps its target.
SceneObject* World::FinishInstantiate(SceneObject* copy, const std::unordered_map<uint32_t, Object*>& map) {
    // Refs into the source tree now point at the matching part of the copy.
    struct Remap {
        static void Run(SceneObject& o, const std::unordered_map<uint32_t, Object*>& map) {
            for (size_t i = 1; i < o.components_.size(); ++i)
                ForEachRef(*o.components_[i], [&map](RefBase& r) {
                    // The map is keyed by index alone, so a ref whose target is gone is skipped
                    // rather than matched to whatever has that index now.
                    if (!r.IsSet() || !r.GetObject()) return;
                    auto it = map.find(r.id().index);
                    if (it != map.end()) r.SetId(it->second->id());
                });
            for (Transform* c : o.transform_->children_)
                Run(c->object(), map);
        }
    };
    Remap::Run(*copy, map);
    return copy;
}

// position and rotation are given together or are both null. The copy is registered before it is
// activated, so its hooks can already find it. Example for a live child: at local x 1 under an
// unrotated, unscaled parent at x 5, its copy becomes a root at x 6.
SceneObject* World::Place(const SceneObject& original, const Vector3* position, const Quaternion* rotation) {
    std::unordered_map<uint32_t, Object*> map;
    SceneObject* copy = FinishInstantiate(CloneTree(original, map, true), map);
    Transform& t = *copy->transform_;
    if (position) {
        t.localPosition_ = *position;
        t.localRotation_ = rotation->Normalized();
    } else if (!original.isTemplate() && original.transform_->parent_) {
        // A live child keeps its world pose as a new root.
        t.localPosition_ = original.transform_->position();
        t.localRotation_ = original.transform_->rotation();
        t.localScale_ = original.transform_->lossyScale();
    }
    roots_.push_back(copy);
    RegisterTree(*copy);
    Activate(*copy);
    return copy;
}

SceneObject* World::Instantiate(const SceneObject* original) {
    if (!original) {
        log_.Error(
            "Instantiate: the object to instantiate is null (a missing template or an unset reference)");
        return nullptr;
    }
    return Place(*original, nullptr, nullptr);
}

SceneObject* World::Instantiate(const SceneObject* original, const Vector3& position,
                                const Quaternion& rotation) {
    // Reuses the one-argument overload for its error message.
    if (!original) return Instantiate(nullptr);
    return Place(*original, &position, &rotation);
}

SceneObject* World::Instantiate(const SceneObject* original, Transform* parent, bool keepWorldPose) {
    SceneObject* copy = Instantiate(original);
    // The copy has already been activated as a root, so its OnCreate and OnEnable run before it
    // has this parent.
    if (copy && parent) copy->transform_->SetParent(parent, keepWorldPose);
    return copy;
}

// Cloning finishes for all roots before remapping starts, and they share one map, so a ref from
// one root into another is remapped too. Null entries are left out, so the result can be shorter
// than the input.
std::vector<SceneObject*> World::InstantiateScene(const std::vector<const SceneObject*>& originals) {
    std::unordered_map<uint32_t, Object*> map;
    std::vector<SceneObject*> copies;
    for (const SceneObject* o : originals)
        if (o) copies.push_back(CloneTree(*o, map, true));
    for (SceneObject* c : copies) {
        FinishInstantiate(c, map);
        roots_.push_back(c);
        RegisterTree(*c);
    }
    // Mark every tree first, so a hook of one root sees the others (as within one tree in Activate).
    for (SceneObject* c : copies)
        WalkSubtree(*c, MarkActive, nullptr);
    // Hooks may destroy any of the copies, so they are held by handle and only the survivors are
    // returned.
    std::vector<Ref<SceneObject>> keep(copies.begin(), copies.end());
    copies.clear();
    for (const Ref<SceneObject>& r : keep)
        if (SceneObject* c = r.get()) Activate(*c);
    for (const Ref<SceneObject>& r : keep)
        if (SceneObject* c = r.get()) copies.push_back(c);
    return copies;
}

// Copies the whole object with its children, then finds the counterpart of c by position.
Component* World::InstantiateComponent(const Component* c, const Vector3* position,
                                       const Quaternion* rotation) {
    if (!c) {
        Instantiate(nullptr);
        return nullptr;
    }
    const SceneObject& src = c->object();
    size_t index = 0;
    while (index < src.components_.size() && src.components_[index].get() != c)
        ++index;
    SceneObject* copy = position ? Instantiate(&src, *position, *rotation) : Instantiate(&src);
    if (!copy) return nullptr;
    // Components of abstract types are skipped by the copy, so match by position among copyable ones.
    size_t skipped = 0;
    for (size_t i = 1; i < index; ++i)
        if (!src.components_[i]->type().create) ++skipped;
    // Example: with slots Transform, an abstract type and a Collider, and c the Collider, index is
    // 2 and skipped is 1, so the copy has it in slot 1.
    size_t at = index - skipped;
    // Hooks have run by now and may have removed components, hence the range check.
    return at < copy->components_.size() ? copy->components_[at].get() : nullptr;
}

void World::OnComponentAdded(Component& c) {
    // Registered first so that OnCreate can find the component. On an inactive object nothing more
    // happens until Activate reaches it.
    Register(c);
    if (!c.object_->activeInHierarchy_) return;
    if (c.type().IsA(Behaviour::StaticType())) ActivateBehaviour(static_cast<Behaviour&>(c));
}

}  // namespace engine
