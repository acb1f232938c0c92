// The on-screen joystick's named virtual axes of a world ("Manevra", "Horizontal", "Vertical", ...).
//
// Values lie in [-1, 1]: a write is clamped, a non-finite write reads 0, and an axis never written
// reads 0. On-screen sticks (TouchJoystick) write them while held and centre them on release; the
// runner's input script and tests may write them directly. They are separate from the input
// service's keyboard axes of the same names. Values stay across scene loads; a stick centres its
// axes when it is disabled or destroyed.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace joystick {

class VirtualAxes final : public engine::WorldSystem {
public:
    explicit VirtualAxes(engine::World&) {}

    float Get(std::string_view name) const;
    void Set(std::string_view name, float value);
    // An index for repeated access without a name lookup; Id makes the axis when it is new.
    int Id(std::string_view name);
    float Get(int id) const { return id >= 0 && id < static_cast<int>(values_.size()) ? values_[id] : 0.0f; }
    void Set(int id, float value);
    bool Has(std::string_view name) const { return index_.find(name) != index_.end(); }
    // Every axis back to 0.
    void CentreAll();

    // The world's axes (made on first use).
    static VirtualAxes& Of(engine::World& world);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
    std::vector<float> values_;
};

}  // namespace joystick
