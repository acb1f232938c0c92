// The lifecycle hooks a behaviour type may override; the world calls each only where overridden.
#pragma once
#include <cstdint>

namespace engine {

enum class Hook : uint32_t {
    Create = 1u << 0,
    Enable = 1u << 1,
    Start = 1u << 2,
    Update = 1u << 3,
    AfterUpdate = 1u << 4,
    PhysicsStep = 1u << 5,
    Gui = 1u << 6,
    PreCull = 1u << 7,
    Disable = 1u << 8,
    Destroy = 1u << 9,
    ContactBegin = 1u << 10,
    ContactEnd = 1u << 11,
    TriggerBegin = 1u << 12,
    TriggerEnd = 1u << 13,
    PointerOver = 1u << 14,
};

inline bool HasHook(uint32_t mask, Hook h) {
    return (mask & static_cast<uint32_t>(h)) != 0;
}

}  // namespace engine
