// When a periodic output of a run is due (timed scene dumps, rendered frames): at `first`, then every
// `period` game seconds. Frame times are sums of a float frame length and fall a little short (25
// frames of 0.04f end at 0.99999998), so an output is taken by the frame whose game time is within half
// a frame of its due time, not by the next one; at most one per frame, however short the period.
#pragma once

namespace kosmara::app {

class Cadence {
public:
    Cadence(double period, double first) : period_(period), next_(first), first_(first) {}

    // Whether an output is due at the frame that brought the game time to `now` in `frameSeconds`. If so,
    // `due` is the due time it takes (the last one reached when several were) and the next one is set
    // after it; a period too small to add to the time gives `now` and moves on to the next frame.
    bool Take(double now, double frameSeconds, double& due);

private:
    double period_;
    double next_;
    double first_;
};

}  // namespace kosmara::app
