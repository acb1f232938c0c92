// GuiStyle: how the GUI draws one kind of control's text (alignment, font size, colour, wrapping).
#pragma once

#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"

namespace engine {

struct GuiStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 0;  // 0: the font's own size
    Color textColor = Color::white();
    bool wordWrap = false;

    friend bool operator==(const GuiStyle&, const GuiStyle&) = default;
};

}  // namespace engine
