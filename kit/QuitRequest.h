// QuitRequest: a world's request to end the application, made by content (the main menu's Quit
// button through QuitGame) and honoured by the front end that owns the process: the window ends its
// run as if closed. A run without a window has nothing to quit and goes on.
#pragma once
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

class QuitRequest final : public engine::WorldSystem {
public:
    explicit QuitRequest(engine::World&) {}

    void Request() { requested_ = true; }
    bool requested() const { return requested_; }

    static QuitRequest& Of(engine::World& world);

private:
    bool requested_ = false;
};
