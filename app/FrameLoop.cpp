// The desktop's loop: turns back to back, sleeping the waits they ask for.
#ifndef __EMSCRIPTEN__
#include "app/FrameLoop.h"

#include <chrono>
#include <thread>

namespace kosmara::app {

const double FrameLoop::kEarlySeconds = 0;

int FrameLoop::Run(Pace, std::function<Turn(double& wait)> turn, std::function<int()> finish) {
    for (;;) {
        double wait = 0;
        if (turn(wait) == Turn::Done) break;
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    return finish();
}

}  // namespace kosmara::app
#endif
