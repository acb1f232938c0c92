// Named axis values with clamping; names are looked up once per call, ids skip that.
#include "packages/joystick/VirtualAxes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace joystick {

namespace {
// Stores the values in a vector, with a map from name to index. Axes are added but never removed,
// so an id from Id stays valid while the system lives.
float Clamp(float v) {
    // Finiteness is tested first because std::clamp would let a NaN through.
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

float VirtualAxes::Get(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? 0.0f : values_[it->second];
}

void VirtualAxes::Set(std::string_view name, float value) {
    values_[Id(name)] = Clamp(value);
}

int VirtualAxes::Id(std::string_view name) {
    auto it = index_.find(name);
    if (it != index_.end()) return it->second;
    // The value is added before the size is read, so the first axis gets id 0.
    values_.push_back(0.0f);
    const int id = static_cast<int>(values_.size()) - 1;
    index_.emplace(std::string(name), id);
    return id;
}

void VirtualAxes::Set(int id, float value) {
    // An unknown id is ignored, whereas an unknown name makes a new axis.
    if (id >= 0 && id < static_cast<int>(values_.size())) values_[id] = Clamp(value);
}

void VirtualAxes::CentreAll() {
    std::fill(values_.begin(), values_.end(), 0.0f);
}

VirtualAxes& VirtualAxes::Of(engine::World& world) {
    return world.System<VirtualAxes>();
}

}  // namespace joystick
