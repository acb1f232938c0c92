// Run-time description of an engine object type: name, base, factory, hooks, requirements, methods.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/MessageArg.h"
#include "engine/core/MethodSet.h"

namespace engine {

class Object;
class Component;
class Behaviour;

struct TypeInfo {
    const char* name = "";    // the C++ class name
    std::string contentName;  // name in content files, set on registration
    const TypeInfo* base = nullptr;
    uint32_t index = 0;  // dense index, for per-type tables
    uint32_t hooks = 0;  // Hook bits the type overrides
    bool isComponent = false;
    Component* (*create)() = nullptr;     // components; null for abstract types
    Object* (*createObject)() = nullptr;  // any default-constructible object type (assets)
    std::vector<const TypeInfo*> required;
    const TypeInfo* addedWhenRequired = nullptr;  // concrete stand-in for an abstract requirement
    std::unordered_map<std::string, MethodSet> methods;
    // Puts the type's class-wide (static) state back to its start value; see TypeRegistry::ResetClassState.
    void (*resetClassState)() = nullptr;
    bool registered = false;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // The method registered under `method` on this type or the nearest base that has it.
    const MethodSet* FindMethod(const std::string& method) const {
        for (const TypeInfo* t = this; t; t = t->base) {
            auto it = t->methods.find(method);
            if (it != t->methods.end()) return &it->second;
        }
        return nullptr;
    }
    // The name error texts use: the content name once registered, else the C++ class name.
    std::string DisplayName() const { return contentName.empty() ? std::string(name) : contentName; }
    int Depth() const {
        int d = 0;
        for (const TypeInfo* t = base; t; t = t->base)
            ++d;
        return d;
    }
};

uint32_t NextTypeIndex();

namespace detail {

template <class Self>
uint32_t HookMask();

}  // namespace detail

template <class Self, class Base>
TypeInfo MakeTypeInfo(const char* name) {
    TypeInfo info;
    info.name = name;
    if constexpr (!std::is_void_v<Base>) info.base = &Base::StaticType();
    info.index = NextTypeIndex();
    if constexpr (std::is_base_of_v<Component, Self>) {
        info.isComponent = true;
        if constexpr (!std::is_abstract_v<Self> && std::is_default_constructible_v<Self>)
            info.create = []() -> Component* { return new Self(); };
    }
    if constexpr (!std::is_abstract_v<Self> && std::is_default_constructible_v<Self>)
        info.createObject = []() -> Object* { return new Self(); };
    if constexpr (std::is_base_of_v<Behaviour, Self>) info.hooks = detail::HookMask<Self>();
    return info;
}

}  // namespace engine

// Declares the run-time type of an engine object class. Put it first in the class body.
#define KOSMARA_OBJECT(Self, Base)                                                  \
public:                                                                             \
    using Super = Base;                                                             \
    static ::engine::TypeInfo& StaticType() {                                       \
        static ::engine::TypeInfo info = ::engine::MakeTypeInfo<Self, Base>(#Self); \
        return info;                                                                \
    }                                                                               \
    const ::engine::TypeInfo& type() const override {                               \
        return StaticType();                                                        \
    }                                                                               \
    template <class>                                                                \
    friend uint32_t(::engine::detail::HookMask)();                                  \
                                                                                    \
public:

#define KOSMARA_COMPONENT(Self, Base) KOSMARA_OBJECT(Self, Base)
