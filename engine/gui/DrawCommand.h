// DrawCommand: one thing the repaint pass drew (a label, button, texture, UI control), as recorded in
// the GUI's draw list for tests and the runner.
#pragma once
#include <string>

#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/ScaleMode.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture2D;

enum class DrawKind {
    Label,
    Box,
    Button,
    Toggle,
    Texture,
    // Drawn by UI control components, beneath the immediate-mode ones (keep them last: see below).
    UiText,
    UiButton,
    UiSlider,
    UiToggle,
};

// Drawn by a UI control component (laid out on the UI canvas), not by an immediate-mode call.
inline bool DrawnByUiControl(DrawKind kind) {
    return kind >= DrawKind::UiText;
}

// A name for a drawn command, so readers (the runner, tests) find it without knowing where it is drawn:
// gui.Label(rect, text, DrawId{"hud.kills"}). Names are static strings.
struct DrawId {
    const char* name = "";
};

struct DrawCommand {
    DrawKind kind = DrawKind::Label;
    Rect rect;
    // UI controls: the canvas scale (UiCanvas), for text sizes and line widths. Here it fills the
    // padding after `rect`, so a command stays 120 bytes (at 128 the HUD benchmark ran a third slower).
    float scale = 1;
    std::string text;
    Ref<Texture2D> texture;  // Texture
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    GuiStyle style;       // the style at the moment of drawing
    bool on = false;      // toggles: checked; buttons: under the pointer
    bool held = false;    // buttons: pressed and still under the pointer
    float value = 0;      // sliders
    ObjectId source;      // UI controls: the component that drew it
    const char* id = "";  // the DrawId it was drawn with; empty when none
};

}  // namespace engine
