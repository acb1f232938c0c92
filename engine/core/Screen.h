// Size of the screen the GUI and cameras draw to, in pixels.
#pragma once

namespace engine {

struct Screen {
    int width = 1920;
    int height = 1080;
};

}  // namespace engine
