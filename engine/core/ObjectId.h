// Identity of an engine object: a slot in the object table plus the slot's generation.
#pragma once
#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot, so a default id is null
    uint32_t generation = 0;

    bool IsNull() const { return index == 0; }
    friend bool operator==(ObjectId a, ObjectId b) = default;
};

}  // namespace engine
