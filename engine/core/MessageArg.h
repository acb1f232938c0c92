// Argument of a message sent by name: empty, or any value the receiving method takes.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

using MessageArg = std::any;

// Reads a message argument as P, converting between the plain number types and string forms that
// content bindings produce. Empty when the argument cannot become a P.
template <class P>
std::optional<P> ArgAs(const MessageArg& arg) {
    using V = std::remove_cvref_t<P>;
    if (const V* v = std::any_cast<V>(&arg)) return *v;
    if constexpr (std::is_arithmetic_v<V>) {
        if (const int* i = std::any_cast<int>(&arg)) return static_cast<V>(*i);
        if (const float* f = std::any_cast<float>(&arg)) return static_cast<V>(*f);
        if (const double* d = std::any_cast<double>(&arg)) return static_cast<V>(*d);
        if (const bool* b = std::any_cast<bool>(&arg)) return static_cast<V>(*b);
    }
    if constexpr (std::is_same_v<V, std::string>) {
        if (const char* const* s = std::any_cast<const char*>(&arg)) return std::string(*s);
    }
    return std::nullopt;
}

}  // namespace engine
