// Something attached to a scene object: the base of transforms, colliders, renderers and behaviours.
#pragma once
#include <cstddef>
#include <new>
#include <string>

#include "engine/core/ComponentPool.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class FieldVisitor;

class Component : public Object {
    KOSMARA_OBJECT(Component, void)

    Component() = default;
    ~Component() override = default;

    // Components live in size-class slabs (ComponentPool); over-aligned ones on the heap.
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { ComponentPool::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t, std::align_val_t a) { ::operator delete(p, a); }

    SceneObject& object() const { return *object_; }
    Transform& transform() const { return *transform_; }
    // The world this component lives in; throws for components of templates. Inline and cached (an
    // object's world never changes), since behaviours read it every frame.
    World& world() const {
        if (!world_) ThrowNoWorld();
        return *world_;
    }
    bool InWorld() const;
    std::string DisplayName() const override;

    // The editable fields, described once for content loading, Instantiate and diagnostics.
    virtual void Fields(FieldVisitor&) {}

    // Sibling lookups (this component's scene object).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

private:
    [[noreturn]] void ThrowNoWorld() const;

    friend class SceneObject;
    friend class World;
    SceneObject* object_ = nullptr;   // the owner; a component never outlives it
    Transform* transform_ = nullptr;  // the owner's transform, cached: read on every hot path
    World* world_ = nullptr;          // the owner's world, cached likewise; null on templates
    uint64_t sequence_ = 0;           // creation order, for deterministic lookups
    bool destroyPending_ = false;
};

}  // namespace engine
