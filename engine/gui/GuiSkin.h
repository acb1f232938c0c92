// GuiSkin: the set of styles the GUI draws with; an asset, so content can make and assign skins.
//
// Content fields are flat ("labelAlignment", "labelFontSize", "buttonFontSize", ...) because a field
// cannot hold a struct.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/gui/GuiStyle.h"

namespace engine {

// Holds four independent text styles by value and offers each member of each style as a separate
// named field, so content can set one value of one style. The constructor sets the starting look,
// and Fields then hands the visitor those same members rather than copies held elsewhere. A member
// added to GuiStyle stays out of the fields until a line for each of the four styles names it
// here.
class GuiSkin : public Asset {
    KOSMARA_OBJECT(GuiSkin, Asset)

    GuiSkin() {
        // Only what differs from GuiStyle's own defaults is set, so box keeps them all and a label
        // still starts at UpperLeft.
        button.alignment = TextAnchor::MiddleCenter;
        toggle.alignment = TextAnchor::MiddleLeft;
        label.wordWrap = true;
    }

    GuiStyle label;
    GuiStyle button;
    GuiStyle toggle;
    GuiStyle box;

    // The base class's fields come first, then four for each style. The field names are plain
    // strings, so renaming a C++ member does not change them.
    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("labelAlignment", label.alignment, "Where label text sits in its rectangle");
        f("labelFontSize", label.fontSize, "Label text size, pixels; 0: the font's own size");
        f("labelTextColor", label.textColor, "Label text colour");
        f("labelWordWrap", label.wordWrap,
          "Word wrap for labels; kept with the skin, the painter does not wrap yet");
        f("buttonAlignment", button.alignment, "Where button text sits in its rectangle");
        f("buttonFontSize", button.fontSize, "Button text size, pixels; 0: the font's own size");
        f("buttonTextColor", button.textColor, "Button text colour");
        f("buttonWordWrap", button.wordWrap,
          "Word wrap for buttons; kept with the skin, the painter does not wrap yet");
        f("toggleAlignment", toggle.alignment, "Where toggle text sits in its rectangle");
        f("toggleFontSize", toggle.fontSize, "Toggle text size, pixels; 0: the font's own size");
        f("toggleTextColor", toggle.textColor, "Toggle text colour");
        f("toggleWordWrap", toggle.wordWrap,
          "Word wrap for toggles; kept with the skin, the painter does not wrap yet");
        f("boxAlignment", box.alignment, "Where box text sits in its rectangle");
        f("boxFontSize", box.fontSize, "Box text size, pixels; 0: the font's own size");
        f("boxTextColor", box.textColor, "Box text colour");
        f("boxWordWrap", box.wordWrap,
          "Word wrap for boxes; kept with the skin, the painter does not wrap yet");
    }
};

}  // namespace engine
