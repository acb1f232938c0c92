// Periodic outputs: the frame nearest each due time takes it.
#include "app/Cadence.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kosmara::app {

bool Cadence::Take(double now, double frameSeconds, double& due) {
    // A paused frame (no game time) still has a hair of slack for rounding.
    const double reach = now + std::max(frameSeconds * 0.5, 1e-9);
    if (!(reach >= next_)) return false;
    // Skips whole periods at once: a tiny period would take billions of steps per frame.
    due = first_ + std::floor((reach - first_) / period_) * period_;
    next_ = due + period_;
    if (!std::isfinite(due) || !(next_ > reach)) {
        due = now;
        next_ = std::nextafter(reach, std::numeric_limits<double>::infinity());
    }
    return true;
}

}  // namespace kosmara::app
