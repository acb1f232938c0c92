// PauseMenu: the menu `kosmara view` draws and handles while the game is paused, outside any world's
// frame (no behaviour or GUI pass runs meanwhile): Resume, Controls, Main menu, Quit, and a Controls
// page listing the bindings of the desktop controls file, so the help never goes stale. It is laid
// out on the UI canvas (1920 x 1080, scaled to fit the window) and hit-tested in screen pixels.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/gui/DrawCommand.h"
#include "engine/math/Vector2.h"

namespace joystick {
class ControlBindings;
}

namespace kosmara::app {

class PauseMenu {
public:
    enum class Action { None, Resume, MainMenu, Quit };

    // The Controls page's lines: action and its inputs, in the file's order, then the viewer's keys.
    void SetHelp(const joystick::ControlBindings& bindings);
    const std::vector<std::pair<std::string, std::string>>& help() const { return help_; }
    // Back to the first page (each time the game pauses).
    void Open() { controlsPage_ = false; }
    bool onControlsPage() const { return controlsPage_; }

    // What to draw on a screen of `width` x `height`, with the button under `pointer` lit.
    const std::vector<engine::DrawCommand>& Draw(int width, int height, engine::Vector2 pointer);
    // A click at `pointer`: switches pages itself, returns what the viewer must do.
    Action Click(int width, int height, engine::Vector2 pointer);

private:
    struct Button {
        const char* label;
        int id;
    };
    const std::vector<Button>& Buttons() const;
    // The screen rectangle of button `index` of the current page.
    engine::Rect ButtonRect(int width, int height, size_t index) const;

    bool controlsPage_ = false;
    std::vector<std::pair<std::string, std::string>> help_;
    std::vector<engine::DrawCommand> commands_;
};

}  // namespace kosmara::app
