// Fixed frames against the wall clock, bounded catch-up.
#include "app/FramePacer.h"

namespace kosmara::app {

FramePacer::FramePacer(double frameSeconds, int maxFramesPerDraw)
    : frameSeconds_(frameSeconds), maxFramesPerDraw_(maxFramesPerDraw < 1 ? 1 : maxFramesPerDraw) {}

double FramePacer::WaitBefore(double wallNow) {
    if (!started_) {
        started_ = true;
        origin_ = wallNow;
    }
    const double wait = Due() - wallNow;
    return wait > 0 ? wait : 0;
}

bool FramePacer::DrawAfter(double wallNow) {
    ++frames_;
    ++sinceDraw_;
    if (Due() > wallNow) {  // caught up with the clock
        sinceDraw_ = 0;
        slowed_ = false;
        return true;
    }
    if (sinceDraw_ < maxFramesPerDraw_) return false;
    // Too far behind to catch up without freezing the picture: let the lag go.
    origin_ = wallNow - static_cast<double>(frames_) * frameSeconds_;
    sinceDraw_ = 0;
    slowed_ = true;
    return true;
}

void FramePacer::Pause(double wallNow) {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = wallNow;
}

void FramePacer::Resume(double wallNow) {
    if (!paused_) return;
    paused_ = false;
    if (started_) origin_ += wallNow - pausedAt_;
}

}  // namespace kosmara::app
