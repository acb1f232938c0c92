// The methods of a component type callable by name: one name, one or more overloads told apart by the
// type of their argument.
//
// A call with no argument reaches the overload without a parameter, or one whose argument is optional.
// A call with an argument reaches the overload whose parameter type it holds exactly, else the first
// (in registration order) it converts to (an int where a float is taken); a string never becomes a
// number, so "Switch(1)" and "Switch('SpaceScene1')" reach different overloads. A name registered only
// without a parameter takes any argument and drops it (messages carry arguments some receivers ignore).
// Methods may return a value; Invoke hands it out when asked, SendMessage drops it.
#pragma once
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/MessageArg.h"

namespace engine {

class Component;

struct MethodOverload {
    // Identity of the parameter type, to replace an overload registered again; null: no parameter.
    const std::type_info* param = nullptr;
    // The parameter as content names it ("int", "string", "Ref<FlightSystem>"); empty: no parameter.
    std::string (*paramName)() = nullptr;
    // How well `arg` fits: 0 not at all, 1 by conversion, 2 exactly.
    int (*fit)(const MessageArg& arg) = nullptr;
    bool optional = false;  // has a default used when the call carries no argument
    // Calls with an argument that fits (or none, where there is no parameter or it is optional).
    std::function<void(Component&, const MessageArg& arg, MessageArg* result)> call;
};

class MethodSet {
public:
    explicit MethodSet(std::string name = {}) : name_(std::move(name)) {}

    // Adds an overload, replacing one registered before with the same parameter type.
    void Add(MethodOverload overload);

    // Calls the overload that fits `arg`; false, with the reason, when none does. `result` (if given)
    // receives the return value, or is emptied for a method that returns nothing.
    bool Invoke(Component& target, const MessageArg& arg, std::string& error,
                MessageArg* result = nullptr) const;

    const std::string& name() const { return name_; }
    const std::vector<MethodOverload>& overloads() const { return overloads_; }
    // "Switch(int) or Switch(string)": the forms this name can be called in, for error texts.
    std::string Forms() const;

private:
    const MethodOverload* Choose(const MessageArg& arg) const;
    std::string name_;
    std::vector<MethodOverload> overloads_;
};

}  // namespace engine
