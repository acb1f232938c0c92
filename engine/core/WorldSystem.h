// A per-world service that a package adds on first use (tweens, ads, particles) and that the world
// updates once per frame, in the update phase after OnUpdate.
#pragma once

namespace engine {

class World;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameUpdate(World&) {}
    // Called before the scene is replaced, so a system can drop what belonged to it.
    virtual void OnSceneUnload(World&) {}
};

}  // namespace engine
