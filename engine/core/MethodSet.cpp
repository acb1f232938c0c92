// Choosing and calling the overload of a method by name that fits the call's argument.
#include "engine/core/MethodSet.h"

namespace engine {

namespace {

// What a call's argument holds, in the words of a content author.
std::string DescribeArg(const MessageArg& arg) {
    if (!arg.has_value()) return "no argument";
    if (arg.type() == typeid(int) || arg.type() == typeid(long) || arg.type() == typeid(long long))
        return "an int";
    if (arg.type() == typeid(float) || arg.type() == typeid(double)) return "a float";
    if (arg.type() == typeid(bool)) return "a bool";
    if (arg.type() == typeid(std::string) || arg.type() == typeid(const char*)) return "a string";
    return "a value of another type";
}

}  // namespace

void MethodSet::Add(MethodOverload overload) {
    for (MethodOverload& o : overloads_) {
        if (o.param == overload.param || (o.param && overload.param && *o.param == *overload.param)) {
            o = std::move(overload);
            return;
        }
    }
    overloads_.push_back(std::move(overload));
}

const MethodOverload* MethodSet::Choose(const MessageArg& arg) const {
    const MethodOverload* best = nullptr;
    int bestFit = 0;
    for (const MethodOverload& o : overloads_) {
        const int fit = !arg.has_value() && o.optional ? 2 : o.fit(arg);
        if (fit > bestFit) {
            best = &o;
            bestFit = fit;
        }
    }
    // A name with only a parameterless form drops an argument it does not take.
    if (!best && overloads_.size() == 1 && !overloads_[0].param) best = &overloads_[0];
    return best;
}

bool MethodSet::Invoke(Component& target, const MessageArg& arg, std::string& error,
                       MessageArg* result) const {
    const MethodOverload* o = Choose(arg);
    if (!o) {
        error = "the argument does not fit " + Forms() + " (the call has " + DescribeArg(arg) + ")";
        if (result) result->reset();
        return false;
    }
    o->call(target, arg, result);
    return true;
}

std::string MethodSet::Forms() const {
    std::string out;
    for (size_t i = 0; i < overloads_.size(); ++i) {
        const MethodOverload& o = overloads_[i];
        if (i > 0) out += " or ";
        out += name_ + "(";
        if (o.param) out += o.paramName() + (o.optional ? " = default" : "");
        out += ")";
    }
    return out;
}

}  // namespace engine
