// Object templates and assets by resource path (placeholder until the content service lands).
#pragma once

namespace engine {

class World;

class Resources {
public:
    explicit Resources(World& world) : world_(world) {}

private:
    World& world_;
};

}  // namespace engine
