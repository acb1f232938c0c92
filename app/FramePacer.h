// FramePacer: game time that follows the wall clock in `kosmara view`. Frames keep their fixed length
// (the same steps `play` takes, so a session replays exactly); the pacer says how long to wait before
// a frame and whether to draw after it. When drawing is slow several frames run per drawn one, up to
// `maxFramesPerDraw`; past that the lag is dropped, the game runs slower than the clock and slowed()
// says so. Paused wall time is taken out of the clock. The clock is passed in, so tests drive it.
#pragma once
#include <cstdint>

namespace kosmara::app {

class FramePacer {
public:
    explicit FramePacer(double frameSeconds, int maxFramesPerDraw = 4);

    // Wall seconds to wait before the next frame is due at `wallNow` (0: run it now).
    double WaitBefore(double wallNow);
    // After a frame ran at `wallNow`: whether to draw it (no further frame is due yet, or the bound
    // was reached).
    bool DrawAfter(double wallNow);
    // The last drawn frame gave up lag: the game runs slower than the wall clock.
    bool slowed() const { return slowed_; }
    // Wall time between Pause and Resume does not count.
    void Pause(double wallNow);
    void Resume(double wallNow);
    bool paused() const { return paused_; }

private:
    double Due() const { return origin_ + static_cast<double>(frames_) * frameSeconds_; }

    double frameSeconds_;
    int maxFramesPerDraw_;
    bool started_ = false;
    double origin_ = 0;   // wall time of frame 0 (moved by pauses and dropped lag)
    int64_t frames_ = 0;  // frames run since the origin
    int sinceDraw_ = 0;
    bool slowed_ = false;
    bool paused_ = false;
    double pausedAt_ = 0;
};

}  // namespace kosmara::app
