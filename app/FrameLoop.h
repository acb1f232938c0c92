// FrameLoop: the loop that drives a run's frames, the one seam between the desktop and a browser page.
// On the desktop it is a plain loop that sleeps when asked; in a page the browser owns the loop (its
// animation frames, or as often as it can for a headless run), so Run never returns there: the page's
// program exits with the code. The turn and finish callables must therefore own what they use (heap
// state, shared_ptr), never refer to the caller's stack.
#pragma once
#include <functional>

namespace kosmara::app {

class FrameLoop {
public:
    enum class Turn {
        Again,  // more is due now
        Yield,  // a frame was shown, or nothing is due for `wait` seconds
        Done,   // the run is over: finish is called next
    };
    enum class Pace {
        Display,  // turns follow the display's frames (a window)
        Free,     // as fast as it runs (headless)
    };
    // How long before it is due a frame may run: the page calls back at the display's frames, not after
    // the wait a turn asked for, so a frame due within a few milliseconds runs now instead of a whole
    // display frame late. The desktop sleeps the exact wait.
    static const double kEarlySeconds;

    // Calls turn(wait) until it says Done, then returns finish()'s exit code (on the desktop; a page
    // exits with it).
    static int Run(Pace pace, std::function<Turn(double& wait)> turn, std::function<int()> finish);
};

}  // namespace kosmara::app
