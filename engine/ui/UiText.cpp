// UI text.
#include "engine/ui/UiText.h"

#include "engine/gui/Gui.h"

namespace engine {

// Records the text, its rectangle and its style as one draw command tagged with the control's id.
void UiText::Draw(Gui& gui) {
    DrawCommand c;
    c.kind = DrawKind::UiText;
    c.rect = rect;
    c.text = text;
    c.style.alignment = alignment;
    c.style.fontSize = fontSize;
    c.style.textColor = color;
    c.source = id();
    gui.Record(std::move(c));
}

}  // namespace engine
