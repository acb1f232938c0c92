// The page's loop: emscripten's main loop calls back at each animation frame (Display) or as soon as the
// page has run its events (Free); one callback plays turns until one shows a frame or a budget of wall
// time is spent, so the page keeps drawing, printing and taking input. main's stack is gone once the
// loop is set up, so the loop's state is on the heap.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/FrameLoop.h"

namespace kosmara::app {

namespace {

// Wall milliseconds of turns in one callback before the page gets its turn.
constexpr double kBudgetMs = 15;

struct Loop {
    std::function<FrameLoop::Turn(double& wait)> turn;
    std::function<int()> finish;
};

void Callback(void* data) {
    auto* loop = static_cast<Loop*>(data);
    const double start = emscripten_get_now();
    for (;;) {
        double wait = 0;
        const FrameLoop::Turn t = loop->turn(wait);
        if (t == FrameLoop::Turn::Done) {
            emscripten_cancel_main_loop();
            const int code = loop->finish();
            delete loop;  // the run's window, GL context and sound go before the page's program ends
            emscripten_force_exit(code);
            return;
        }
        if (t == FrameLoop::Turn::Yield || emscripten_get_now() - start > kBudgetMs) return;
    }
}

}  // namespace

// A display frame at 60 Hz is 16.7 ms; a quarter of it keeps a frame due just after this callback
// from waiting for the next one.
const double FrameLoop::kEarlySeconds = 0.004;

int FrameLoop::Run(Pace pace, std::function<Turn(double& wait)> turn, std::function<int()> finish) {
    auto* loop = new Loop{std::move(turn), std::move(finish)};
    emscripten_set_main_loop_arg(Callback, loop, 0, 0);
    if (pace == Pace::Free) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    emscripten_exit_with_live_runtime();  // does not return: the page runs the loop from here
    return 0;
}

}  // namespace kosmara::app
#endif
