// A hash of a world's end state: every object's name and transform, plus the game's counters.
#pragma once
#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace kosmara::app {

class StateHash {
public:
    void Add(const void* data, size_t size);
    void Add(const std::string& s);
    void Add(int64_t v) { Add(&v, sizeof v); }
    void Add(float v) { Add(&v, sizeof v); }
    // Every object of the scene, depth first in hierarchy order.
    void AddWorld(engine::World& world);
    uint64_t value() const { return h_; }
    std::string Hex() const;

private:
    uint64_t h_ = 1469598103934665603ULL;  // FNV-1a 64
};

}  // namespace kosmara::app
