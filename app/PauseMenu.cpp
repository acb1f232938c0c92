// The pause menu's pages, layout and clicks.
#include "app/PauseMenu.h"

#include "engine/core/Screen.h"
#include "engine/gui/UiCanvas.h"
#include "packages/joystick/ControlBindings.h"

namespace kosmara::app {

namespace {

// Draw turns a window size and a pointer position into a list of draw commands, and Click turns
// the same inputs into an action for the caller. Both take their buttons from Buttons and their
// places from ButtonRect, so the rectangle that lights up is the one that reacts. The flag
// controlsPage_ ties them together: it selects the button list, the heading and the height of the
// buttons, and Click flips it to change pages. SetHelp has to run before the controls page can
// list anything.
enum Id { kResume, kControls, kMainMenu, kQuit, kBack };

engine::DrawCommand Text(engine::DrawKind kind, const engine::Rect& r, std::string text, int size,
                         engine::TextAnchor align, float scale) {
    engine::DrawCommand c;
    c.kind = kind;
    c.rect = r;
    c.text = std::move(text);
    // The rectangle arrives in screen pixels but the size in canvas units, so only the size is
    // scaled here. Adding 0.5 before the cast rounds to the nearest pixel: 30 at scale 0.75 is
    // 22.5, which becomes 23.
    c.style.fontSize = static_cast<int>(static_cast<float>(size) * scale + 0.5f);
    c.style.alignment = align;
    return c;
}

}  // namespace

void PauseMenu::SetHelp(const joystick::ControlBindings& bindings) {
    // Clearing first lets a second call replace the lines instead of appending to them.
    help_.clear();
    for (const joystick::ControlBinding& b : bindings.actions)
        help_.emplace_back(b.action, joystick::ControlBindings::Describe(b));
    // The viewer's own keys, which no bindings file changes.
    help_.emplace_back("Switch view", "C");
    help_.emplace_back("Hide the HUD", "Escape");
    help_.emplace_back("Frame rate", "F3");
    help_.emplace_back("Full screen", "F11");
    help_.emplace_back("Screenshot", "F12");
}

const std::vector<PauseMenu::Button>& PauseMenu::Buttons() const {
    static const std::vector<Button> main = {
        {"Resume", kResume}, {"Controls", kControls}, {"Main menu", kMainMenu}, {"Quit", kQuit}};
    static const std::vector<Button> controls = {{"Back", kBack}};
    return controlsPage_ ? controls : main;
}

engine::Rect PauseMenu::ButtonRect(int width, int height, size_t index) const {
    const engine::UiCanvas canvas = engine::UiCanvas::For(engine::Screen{width, height});
    // Help lines start at 300 and step by 42, so fifteen of them end at 928, just above the Back
    // button at 940.
    const float top = controlsPage_ ? 940 : 380;
    return canvas.ToScreen(engine::Rect(760, top + 110 * static_cast<float>(index), 400, 90));
}

const std::vector<engine::DrawCommand>& PauseMenu::Draw(int width, int height, engine::Vector2 pointer) {
    // The list is a member reused by each call, so the returned reference shows new content after
    // the next Draw.
    commands_.clear();
    const engine::UiCanvas canvas = engine::UiCanvas::For(engine::Screen{width, height});
    const float k = canvas.scale;
    engine::DrawCommand shade;
    shade.kind = engine::DrawKind::Box;
    // The shade uses window pixels directly rather than canvas units, so it covers the window
    // whatever its proportions.
    shade.rect = engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    commands_.push_back(shade);
    using engine::TextAnchor;
    commands_.push_back(Text(engine::DrawKind::Label, canvas.ToScreen(engine::Rect(560, 160, 800, 120)),
                             controlsPage_ ? "CONTROLS" : "PAUSED", 64, TextAnchor::MiddleCenter, k));
    if (controlsPage_) {
        float y = 300;
        for (const auto& [action, inputs] : help_) {
            commands_.push_back(Text(engine::DrawKind::Label, canvas.ToScreen(engine::Rect(360, y, 500, 40)),
                                     action, 26, TextAnchor::MiddleRight, k));
            commands_.push_back(Text(engine::DrawKind::Label, canvas.ToScreen(engine::Rect(900, y, 760, 40)),
                                     inputs, 26, TextAnchor::MiddleLeft, k));
            y += 42;
        }
    }
    const auto& buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::DrawCommand b = Text(engine::DrawKind::Button, ButtonRect(width, height, i), buttons[i].label,
                                     30, TextAnchor::MiddleCenter, k);
        b.on = b.rect.Contains(pointer);  // lit under the pointer
        commands_.push_back(std::move(b));
    }
    return commands_;
}

PauseMenu::Action PauseMenu::Click(int width, int height, engine::Vector2 pointer) {
    const auto& buttons = Buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Buttons are 90 high and 110 apart, so they never overlap; a click in the 20 unit gap
        // falls through to None.
        if (!ButtonRect(width, height, i).Contains(pointer)) continue;
        switch (buttons[i].id) {
            case kResume:
                return Action::Resume;
            case kControls:
                // The local list still belongs to the old page after this, so the function must
                // return at once.
                controlsPage_ = true;
                return Action::None;
            case kBack:
                controlsPage_ = false;
                return Action::None;
            case kMainMenu:
                return Action::MainMenu;
            case kQuit:
                return Action::Quit;
            default:
                return Action::None;
        }
    }
    return Action::None;
}

}  // namespace kosmara::app
