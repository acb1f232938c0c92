// Points where a front end (the PNG renderer, the window) joins a run of the game: when the world
// exists, before each frame (to feed live input or stop the run) and after each frame (to draw it).
#pragma once
#include <functional>

namespace engine {
class World;
}

namespace kosmara::app {

struct RunnerHooks {
    // The world is made and its first scene is loaded; no frame has run yet.
    std::function<void(engine::World&)> started;
    // Before frame `index`; returning false ends the run there (a closed window).
    std::function<bool(engine::World&, int64_t index)> beforeFrame;
    // After frame `index` ran.
    std::function<void(engine::World&, int64_t index)> afterFrame;
};

}  // namespace kosmara::app
