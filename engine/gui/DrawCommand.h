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
    // Drawn by UI control components, beneath the immediate-mode ones.
    UiText,
    UiButton,
    UiSlider,
    UiToggle,
};

struct DrawCommand {
    DrawKind kind = DrawKind::Label;
    Rect rect;
    std::string text;
    Ref<Texture2D> texture;  // Texture
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    GuiStyle style;   // the style at the moment of drawing
    bool on = false;  // toggles
    float value = 0;  // sliders
    ObjectId source;  // UI controls: the component that drew it
};

}  // namespace engine
