// Shows and hides authored UI elements by category and name (UiElement components in the scene).
//
//   uianim::UiAnimator::Of(world()).Hide("GameUI", "ControlPanel", false);
//
// Show activates the scene object of every UiElement with that category and element name, inactive
// ones included; Hide deactivates it. Without `instant` a real device would play a short fade first;
// here the end state is applied at once either way, so what follows (clicks, the HUD) sees it in the
// same frame. A name with no element is a warning line and changes nothing.
#pragma once
#include <functional>
#include <string_view>

#include "engine/core/WorldSystem.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace uianim {

class UiAnimator final : public engine::WorldSystem {
public:
    explicit UiAnimator(engine::World& world) : world_(world) {}

    // Each returns how many elements it found.
    int Show(std::string_view category, std::string_view element, bool instant = false);
    int Hide(std::string_view category, std::string_view element, bool instant = false);
    // Whether an element of that category and name exists and is active in the hierarchy.
    bool IsVisible(std::string_view category, std::string_view element) const;

    // One Show or Hide call as it was asked for, the instant flag included (which the end state does not
    // show). `onRequest`, when set, hears every call before it is carried out: for tests and tools.
    struct Request {
        bool show;
        std::string_view category, element;
        bool instant;
    };
    std::function<void(const Request&)> onRequest;

    static UiAnimator& Of(engine::World& world);

private:
    int SetVisible(std::string_view category, std::string_view element, bool visible);
    engine::World& world_;
};

}  // namespace uianim
