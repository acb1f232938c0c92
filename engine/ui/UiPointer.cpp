// Pointer routing and drawing of UI controls.
#include "engine/ui/UiPointer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/gui/UiCanvas.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Whether `u`, met after `best` in creation order, takes the pointer at `p` from it: a later control
// with the same sortingOrder lies on top.
bool TakesPointer(const UiControl* u, const UiControl* best, Vector2 p) {
    return u->receivesPointer() && u->rect.Contains(p) && (!best || u->sortingOrder >= best->sortingOrder);
}

}  // namespace

UiControl* UiPointer::TopmostAt(Vector2 p) const {
    UiControl* best = nullptr;
    world_.ForEachOfType(UiControl::StaticType(), false, [&](Component* c) {
        auto* u = static_cast<UiControl*>(c);
        if (TakesPointer(u, best, p)) best = u;
    });
    return best;
}

void UiPointer::Process() {
    // Controls live on the canvas: pointer positions are taken there from screen pixels.
    const UiCanvas canvas = UiCanvas::For(world_.screen());
    // Bound calls may queue input; that only changes the next frame's events, not these.
    for (const InputEvent& e : world_.input().frameEvents()) {
        const Vector2 p = canvas.ToCanvas(e.position);
        switch (e.kind) {
            case InputEventKind::PointerPress:
                if (e.button != 0) break;
                pressed_ = TopmostAt(p);
                if (UiControl* c = pressed_.get()) c->PointerDown(p);
                break;
            case InputEventKind::PointerMoveTo:
            case InputEventKind::PointerMoveBy:
                if (UiControl* c = pressed_.get(); c && c->receivesPointer()) c->PointerDrag(p);
                break;
            case InputEventKind::PointerRelease: {
                if (e.button != 0) break;
                UiControl* c = pressed_.get();
                pressed_ = nullptr;
                if (c && c->receivesPointer()) c->PointerUp(p, TopmostAt(p) == c);
                break;
            }
            default:
                break;
        }
    }
}

void UiPointer::Draw(Gui& gui) {
    // The mouse's place on the canvas, for the controls' hover and pressed looks.
    const Vector2 pointer = UiCanvas::For(world_.screen()).ToCanvas(world_.input().mousePosition());
    UiControl* over = nullptr;
    order_.clear();
    world_.ForEachOfType(UiControl::StaticType(), false, [&](Component* c) {
        auto* u = static_cast<UiControl*>(c);
        if (!u->isActiveAndEnabled()) return;
        order_.push_back(u);
        if (TakesPointer(u, over, pointer)) over = u;
    });
    std::stable_sort(order_.begin(), order_.end(), [](const UiControl* a, const UiControl* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    UiControl* held = pressed_.get();
    for (UiControl* u : order_) {
        u->hovered_ = u == over;
        u->held_ = u == held && u == over;
        u->Draw(gui);
    }
}

}  // namespace engine
