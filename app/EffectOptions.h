// The viewer's look switches shared by `render` and `view`: bloom and multisampling, both on by default,
// off for slow machines.
#pragma once

namespace CLI {
class App;
}

namespace kosmara::viewer {
class Viewer;
}

namespace kosmara::app {

struct EffectOptions {
    bool bloom = true;
    int msaa = 4;

    // --bloom on|off and --msaa 0|2|4|8.
    void AddTo(CLI::App& cmd);
    void ApplyTo(kosmara::viewer::Viewer& viewer) const;
};

}  // namespace kosmara::app
