// The error a mesh raises when it refuses data: an index out of range or a channel of the wrong length.
#pragma once
#include <stdexcept>
#include <string>

namespace engine {

class MeshError : public std::invalid_argument {
public:
    explicit MeshError(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace engine
