// The viewer's look switches shared by `render` and `view`, for slow machines: bloom (on by default) and
// multisampling (by default 4 samples on a GPU, none on a software rasteriser).
#pragma once
#include <string>

namespace CLI {
class App;
}

namespace kosmara::viewer {
class Viewer;
}

namespace kosmara::app {

struct EffectOptions {
    bool bloom = true;
    std::string msaa = "auto";

    // --bloom on|off and --msaa auto|0|2|4|8.
    void AddTo(CLI::App& cmd);
    void ApplyTo(kosmara::viewer::Viewer& viewer) const;
};

}  // namespace kosmara::app
