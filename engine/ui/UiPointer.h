// UiPointer: routes the frame's primary-pointer events to UI controls and draws the controls in order.
// The GUI runs it at the start of its passes (frame step 7), as its underlay.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/gui/GuiUnderlay.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiControl.h"

namespace engine {

class World;
class UiPointer : public GuiUnderlay {
public:
    explicit UiPointer(World& world) : world_(world) {}

    // Press: the topmost control under the pointer takes it. Moves while pressed drag it. Release: the
    // pressed control hears it, and whether it came over that same control.
    void Process() override;
    // Active, enabled controls in draw order (sortingOrder, then creation order).
    void Draw(Gui& gui) override;
    // The topmost control that receives the pointer at `p`, or null.
    UiControl* TopmostAt(Vector2 p) const;
    // The control holding the pointer, or null.
    UiControl* pressed() const { return pressed_.get(); }

private:
    World& world_;
    Ref<UiControl> pressed_;
    std::vector<UiControl*> order_;  // scratch for Draw
};

}  // namespace engine
