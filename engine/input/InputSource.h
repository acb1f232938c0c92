// InputSource: where a world's input comes from each frame (a script, later a live window).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once per frame, before the frame's events are applied: append the events that happen
    // by `gameTime` (the world's scaled time of this frame) to `out`, in order.
    virtual void Poll(double gameTime, uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
