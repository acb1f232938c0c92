// LiveRecorder: turns the input a front end feeds a world (window keys, mouse, touch, gamepad, and the
// window's size) into input-script events for the run's record, so `play --input RECORD` replays a
// person's session frame for frame.
//
// It reads what was queued in the world's input between the end of one frame and the start of the
// next, which is what the window fed; whatever game code queued during a frame is left alone, as a
// replay makes it again.
#pragma once
#include <optional>

#include "app/InputScript.h"

namespace engine {
class World;
struct InputEvent;
}  // namespace engine

namespace kosmara::app {

class Runner;

class LiveRecorder {
public:
    // The world exists and the front end has set its screen size; nothing was fed yet.
    void Started(engine::World& world);
    // After a frame ran: what is queued now came from the game.
    void FrameEnded(engine::World& world);
    // After the front end fed the world, before the frame runs: hands the fed events, and the screen
    // size when it changed, to the runner's record.
    void BeforeFrame(engine::World& world, Runner& runner);

    // One engine input event as a script event; none for kinds a window never feeds.
    static std::optional<InputEvent> ToScript(const engine::InputEvent& e);

private:
    size_t gameQueued_ = 0;       // the events at the front of the queue that game code queued
    int width_ = 0, height_ = 0;  // the screen size recorded last
};

}  // namespace kosmara::app
