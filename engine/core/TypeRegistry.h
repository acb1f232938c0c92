// The registry of component types by content name, with their requirements and named methods.
//
// Each folder registers its types once in a Register...Types(TypeRegistry&) function:
//   r.Register<DamageManager>("DamageManager").Method("ApplyDamage", &DamageManager::ApplyDamage);
//   r.Register<FlightSystem>("FlightSystem").Requires<RigidBody>();
#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MessageArg.h"
#include "engine/core/TypeInfo.h"

namespace engine {

template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(TypeInfo& info) : info_(info) {}

    template <class... R>
    TypeRegistration& Requires() {
        (AddRequired(R::StaticType()), ...);
        return *this;
    }
    // The concrete type added when this abstract type is required.
    template <class C>
    TypeRegistration& AddedWhenRequired() {
        info_.addedWhenRequired = &C::StaticType();
        return *this;
    }
    TypeRegistration& Method(const std::string& name, void (T::*fn)()) {
        info_.methods[name] = [fn](Component& c, const MessageArg&, std::string&) {
            (static_cast<T&>(c).*fn)();
            return true;
        };
        return *this;
    }
    template <class P>
    TypeRegistration& Method(const std::string& name, void (T::*fn)(P)) {
        info_.methods[name] = [fn, name](Component& c, const MessageArg& arg, std::string& error) {
            auto v = ArgAs<std::remove_cvref_t<P>>(arg);
            if (!v) {
                error =
                    "the argument does not fit " + name + "(" + typeid(std::remove_cvref_t<P>).name() + ")";
                return false;
            }
            (static_cast<T&>(c).*fn)(*v);
            return true;
        };
        return *this;
    }

private:
    void AddRequired(const TypeInfo& r) {
        for (const TypeInfo* t : info_.required)
            if (t == &r) return;
        info_.required.push_back(&r);
    }
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // The process-wide registry.
    static TypeRegistry& Global();

    template <class T>
    TypeRegistration<T> Register(std::string contentName) {
        TypeInfo& info = T::StaticType();
        Add(info, std::move(contentName));
        return TypeRegistration<T>(info);
    }
    const TypeInfo* Find(std::string_view contentName) const;
    std::vector<const TypeInfo*> All() const;

private:
    void Add(TypeInfo& info, std::string contentName);
    std::unordered_map<std::string, TypeInfo*> byName_;
};

}  // namespace engine
