// An entity of a scene or template: name, tag, layer, active flag, a transform and components.
//
// A scene object owns its components and its children. A live object belongs to a world's scene;
// a template ("object template") is a tree kept outside any scene, which Instantiate copies.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HideFlags.h"
#include "engine/core/MessageArg.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
    KOSMARA_OBJECT(SceneObject, void)

    using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

    ~SceneObject() override;

    // Objects live beside their components, in their world's pool (ComponentPool).
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { ComponentPool::Free(p, size); }

    // A template object, owned by the caller; it never runs hooks.
    static std::unique_ptr<SceneObject> CreateTemplate(std::string name = "GameObject");
    // A child of `parent` of the same kind (template or live) as the parent.
    static SceneObject& CreateChild(SceneObject& parent, std::string name);

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);  // clamped to 0..31
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Editor-only bits; copied with the object, otherwise not used by the running game.
    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }
    std::string DisplayName() const override { return name_; }
    // "Root/Child/Leaf": the path of names from the root.
    std::string Path() const;

    Transform& transform() const { return *transform_; }
    bool isTemplate() const { return world_ == nullptr; }
    World& world() const;
    World* worldOrNull() const { return world_; }

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(T::StaticType()));
    }
    // Adds a component of a registered type, after the components it requires. Null (with an error
    // in the log) for an abstract type without a stand-in.
    Component& AddComponent(const TypeInfo& type);
    Component* TryAddComponent(const TypeInfo& type, std::string* error = nullptr);

    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(GetComponent(T::StaticType()));
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->type().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
    }
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(T::StaticType(), includeInactive,
                          [&out](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->object().GetComponent<T>()) return c;
        return nullptr;
    }
    const ComponentList& components() const { return components_; }

    // Calls `method` on every component of this object that registered it. No receiver is fine.
    // Returns whether any component received it.
    bool SendMessage(const std::string& method, const MessageArg& arg = {});

private:
    friend class World;
    friend class Transform;
    friend class Component;
    SceneObject(World* world, std::string name);
    template <class F>
    void CollectInChildren(const TypeInfo& type, bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        for (const auto& c : components_)
            if (c->type().IsA(type)) f(c.get());
        for (Transform* child : transform_->children())
            child->object().CollectInChildren(type, includeInactive, f);
    }
    Component& Attach(std::unique_ptr<Component> c);

    // A scene has few tags and many objects: each tag's text is kept once for the process.
    static const std::string* InternTag(std::string tag);

    std::string name_;
    const std::string* tag_;
    int layer_ = 0;
    HideFlags hideFlags_ = HideFlags::None;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins its world
    bool destroyPending_ = false;
    World* world_ = nullptr;          // null for templates
    Transform* transform_ = nullptr;  // components_[0]
    ComponentList components_;
    uint64_t sequence_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
