// What one rendered frame cost the GPU side: draw calls, instances and triangles submitted.
#pragma once
#include <cstdint>

namespace kosmara::viewer {

struct FrameStats {
    int64_t drawCalls = 0;
    int64_t instances = 0;
    int64_t triangles = 0;
    int64_t particles = 0;
    int64_t culled = 0;  // mesh items left out: wholly outside the view, or wholly faded out
};

}  // namespace kosmara::viewer
