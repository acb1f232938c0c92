// UiElement: names an authored screen object by category and element name, so the UI animation
// package can show or hide it ("GameUI" / "GameMenu").
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class UiElement : public Component {
    KOSMARA_COMPONENT(UiElement, Component)

    std::string category;
    std::string elementName;

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("category", category, "Group the UI animation package finds it by (\"GameUI\")");
        f("elementName", elementName, "Name within the category that shows or hides it (\"GameMenu\")");
    }
};

}  // namespace engine
