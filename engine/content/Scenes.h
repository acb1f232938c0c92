// Scene loading by name or build index (placeholder until the content service lands).
#pragma once
#include <string>

namespace engine {

class World;

class Scenes {
public:
    explicit Scenes(World& world) : world_(world) {}
    // End of frame: replace the scene when a load was requested.
    void ApplyPendingLoad() {}
    const std::string& ActiveName() const { return active_; }

private:
    World& world_;
    std::string active_;
};

}  // namespace engine
