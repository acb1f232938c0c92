// Finding UiElements by category and name, and switching their objects on and off.
#include "packages/uianim/UiAnimator.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/UiElement.h"

namespace uianim {

using engine::Component;
using engine::UiElement;

// Turns a category and name into a switch of matching scene objects. Show and Hide first report
// the call to onRequest, if set, then share SetVisible; the instant flag goes no further than that
// report. IsVisible makes its own search and keeps no state, so it reflects the scene as it is
// now.
int UiAnimator::Show(std::string_view category, std::string_view element, bool instant) {
    if (onRequest) onRequest(Request{true, category, element, instant});
    return SetVisible(category, element, true);
}

int UiAnimator::Hide(std::string_view category, std::string_view element, bool instant) {
    if (onRequest) onRequest(Request{false, category, element, instant});
    return SetVisible(category, element, false);
}

int UiAnimator::SetVisible(std::string_view category, std::string_view element, bool visible) {
    // Collected first: switching an object on or off while walking the type's list could change it.
    std::vector<engine::Ref<engine::SceneObject>> found;
    // Passing true takes in inactive objects; without them Show could not find what Hide switched
    // off.
    world_.ForEachOfType(UiElement::StaticType(), true, [&](Component* c) {
        auto* e = static_cast<UiElement*>(c);
        if (e->category == category && e->elementName == element) found.emplace_back(e->object());
    });
    if (found.empty()) {
        world_.log().Warning("uianim: no UI element '" + std::string(element) + "' of category '" +
                             std::string(category) +
                             "' in the scene; add a UiElement with that category and elementName");
        return 0;
    }
    // Each Ref is resolved again here, because switching one object may destroy a later one.
    for (const auto& o : found)
        if (engine::SceneObject* obj = o.get()) obj->SetActive(visible);
    // Counts matching components, so an object carrying two matching UiElements counts twice.
    return static_cast<int>(found.size());
}

bool UiAnimator::IsVisible(std::string_view category, std::string_view element) const {
    bool visible = false;
    world_.ForEachOfType(UiElement::StaticType(), true, [&](Component* c) {
        auto* e = static_cast<UiElement*>(c);
        // An active object under an inactive parent does not count as visible.
        if (e->category == category && e->elementName == element && e->object().activeInHierarchy())
            visible = true;
    });
    return visible;
}

UiAnimator& UiAnimator::Of(engine::World& world) {
    return world.System<UiAnimator>();
}

}  // namespace uianim
