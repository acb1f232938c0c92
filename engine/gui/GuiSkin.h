// GuiSkin: the set of styles the GUI draws with; an asset, so content can make and assign skins.
//
// Content fields are flat ("labelAlignment", "labelFontSize", "buttonFontSize", ...) because a field
// cannot hold a struct.
#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/gui/GuiStyle.h"

namespace engine {

class GuiSkin : public Asset {
    KOSMARA_OBJECT(GuiSkin, Asset)

    GuiSkin() {
        button.alignment = TextAnchor::MiddleCenter;
        toggle.alignment = TextAnchor::MiddleLeft;
        label.wordWrap = true;
    }

    GuiStyle label;
    GuiStyle button;
    GuiStyle toggle;
    GuiStyle box;

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("labelAlignment", label.alignment);
        f("labelFontSize", label.fontSize);
        f("labelTextColor", label.textColor);
        f("labelWordWrap", label.wordWrap);
        f("buttonAlignment", button.alignment);
        f("buttonFontSize", button.fontSize);
        f("buttonTextColor", button.textColor);
        f("buttonWordWrap", button.wordWrap);
        f("toggleAlignment", toggle.alignment);
        f("toggleFontSize", toggle.fontSize);
        f("toggleTextColor", toggle.textColor);
        f("toggleWordWrap", toggle.wordWrap);
        f("boxAlignment", box.alignment);
        f("boxFontSize", box.fontSize);
        f("boxTextColor", box.textColor);
        f("boxWordWrap", box.wordWrap);
    }
};

}  // namespace engine
