// Thrown when code dereferences a Ref whose target is unset or destroyed.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
