// UiText: a text on a screen rectangle. It only shows; it never takes the pointer.
#pragma once
#include <string>

#include "engine/gui/TextAnchor.h"
#include "engine/math/Color.h"
#include "engine/ui/UiControl.h"

namespace engine {

class UiText : public UiControl {
    KOSMARA_COMPONENT(UiText, UiControl)

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::white();

    void SetText(const std::string& t) { text = t; }
    bool isPointerTarget() const override { return false; }
    void Draw(Gui& gui) override;

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("text", text, "The text shown");
        f("fontSize", fontSize, "Text size, pixels");
        f("alignment", alignment, "Where the text sits in the rectangle");
        f("color", color, "Text colour");
    }
};

}  // namespace engine
