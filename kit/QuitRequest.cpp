// The world's quit request.
#include "kit/QuitRequest.h"

#include "engine/core/World.h"

QuitRequest& QuitRequest::Of(engine::World& world) {
    return world.System<QuitRequest>();
}
