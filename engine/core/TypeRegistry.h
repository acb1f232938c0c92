// The registry of component types by content name, with their requirements and named methods.
//
// Each folder registers its types once in a Register...Types(TypeRegistry&) function:
//   r.Register<DamageManager>("DamageManager").Method("ApplyDamage", &DamageManager::ApplyDamage);
//   r.Register<FlightSystem>("FlightSystem").Requires<RigidBody>();
// Methods callable by name (SendMessage, UI call strings) take no argument or one, and may return a
// value. Overloads under one name are chosen by the argument's type (see MethodSet.h); an overloaded
// C++ name needs a cast to pick the member:
//   .Method("Switch", static_cast<void (Switcher::*)(int)>(&Switcher::Switch))
//   .Method("Switch", static_cast<void (Switcher::*)(const std::string&)>(&Switcher::Switch))
// An optional argument takes its default when the call has none:
//   .Method("SpeedUp", &FlightSystem::SpeedUp, 1.0f)
// Class-wide state (a static that outlives a world, such as the mission the menu chose) is registered
// with its reset, so test fixtures and the runner start from a clean state with one call:
//   r.Register<Mainmeu>("Mainmeu").ResetsClassState(&Mainmeu::ResetActiveSceneName);
#pragma once
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MessageArg.h"
#include "engine/core/MethodSet.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace detail {

template <class T>
concept HasMessageName = requires {
    T::kMessageName;
};

template <class F>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Return = R;
    using Params = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...)> {};

}  // namespace detail

// The name of a method parameter type as content and error texts show it.
template <class P>
std::string ArgTypeName() {
    using V = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<V, bool>)
        return "bool";
    else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, long> || std::is_same_v<V, long long>)
        return "int";
    else if constexpr (std::is_floating_point_v<V>)
        return "float";
    else if constexpr (std::is_integral_v<V>)
        return "integer";
    else if constexpr (std::is_same_v<V, std::string>)
        return "string";
    else if constexpr (detail::IsRef<V>::value) {
        // The target's name where its class is complete here (it is only declared in some registrations).
        using Target = typename detail::IsRef<V>::Target;
        if constexpr (requires { Target::StaticType(); })
            return "Ref<" + Target::StaticType().DisplayName() + ">";
        else
            return "Ref";
    } else if constexpr (requires { V::StaticType(); })
        return V::StaticType().DisplayName();
    else if constexpr (detail::HasMessageName<V>)
        return V::kMessageName;
    else
        return "value";
}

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

    // `reset` restores the type's static state; TypeRegistry::ResetClassState calls it.
    TypeRegistration& ResetsClassState(void (*reset)()) {
        info_.resetClassState = reset;
        return *this;
    }

    // A method callable by name: no parameter or one, any return type (a value is kept as the result).
    template <class F>
    requires std::is_member_function_pointer_v<F> TypeRegistration& Method(const std::string& name, F fn) {
        using M = detail::MemberFn<F>;
        static_assert(std::is_base_of_v<typename M::Class, T>, "the method must be a member of the type");
        static_assert(std::tuple_size_v<typename M::Params> <= 1,
                      "methods by name take at most one argument");
        if constexpr (std::tuple_size_v<typename M::Params> == 0) {
            MethodOverload o;
            o.fit = [](const MessageArg& arg) { return arg.has_value() ? 0 : 2; };
            o.call = [fn](Component& c, const MessageArg&, MessageArg* result) {
                Deliver<typename M::Return>([&] { return (static_cast<T&>(c).*fn)(); }, result);
            };
            Add(name, std::move(o));
        } else {
            using P = std::remove_cvref_t<std::tuple_element_t<0, typename M::Params>>;
            MethodOverload o = WithParam<P>();
            o.call = [fn](Component& c, const MessageArg& arg, MessageArg* result) {
                auto v = ArgAs<P>(arg);
                Deliver<typename M::Return>([&] { return (static_cast<T&>(c).*fn)(*v); }, result);
            };
            Add(name, std::move(o));
        }
        return *this;
    }
    // A method whose one argument is optional: a call without one passes `defaultValue`.
    template <class F, class D>
    requires std::is_member_function_pointer_v<F> TypeRegistration& Method(const std::string& name, F fn,
                                                                           D defaultValue) {
        using M = detail::MemberFn<F>;
        static_assert(std::is_base_of_v<typename M::Class, T>, "the method must be a member of the type");
        static_assert(std::tuple_size_v<typename M::Params> == 1, "an optional argument needs a parameter");
        using P = std::remove_cvref_t<std::tuple_element_t<0, typename M::Params>>;
        MethodOverload o = WithParam<P>();
        o.optional = true;
        o.call = [fn, d = P(std::move(defaultValue))](Component& c, const MessageArg& arg,
                                                      MessageArg* result) {
            if (!arg.has_value()) {
                Deliver<typename M::Return>([&] { return (static_cast<T&>(c).*fn)(d); }, result);
                return;
            }
            auto v = ArgAs<P>(arg);
            Deliver<typename M::Return>([&] { return (static_cast<T&>(c).*fn)(*v); }, result);
        };
        Add(name, std::move(o));
        return *this;
    }

private:
    template <class P>
    static MethodOverload WithParam() {
        MethodOverload o;
        o.param = &typeid(P);
        o.paramName = &ArgTypeName<P>;
        o.fit = [](const MessageArg& arg) {
            if (!arg.has_value()) return 0;
            if (arg.type() == typeid(P)) return 2;
            if constexpr (std::is_same_v<P, std::string>)
                if (arg.type() == typeid(const char*)) return 2;
            return ArgAs<P>(arg) ? 1 : 0;
        };
        return o;
    }
    template <class R, class Call>
    static void Deliver(Call&& call, MessageArg* result) {
        if constexpr (std::is_void_v<R>) {
            call();
            if (result) result->reset();
        } else {
            R value = call();
            if (result) *result = MessageArg(std::move(value));
        }
    }
    void Add(const std::string& name, MethodOverload o) {
        auto it = info_.methods.find(name);
        if (it == info_.methods.end()) it = info_.methods.emplace(name, MethodSet(name)).first;
        it->second.Add(std::move(o));
    }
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
    // Resets the class-wide state of every registered type that has some (in content-name order).
    // Call it before a world starts a run, so no choice of an earlier run leaks into it.
    void ResetClassState() const;

private:
    void Add(TypeInfo& info, std::string contentName);
    std::unordered_map<std::string, TypeInfo*> byName_;
};

}  // namespace engine
