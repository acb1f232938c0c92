// UiControl: base of the UI components that sit on a screen rectangle (buttons, sliders, toggles,
// texts). The GUI draws them each repaint pass and routes the primary pointer to them.
//
// Only active, enabled, interactable controls receive the pointer, and of those under the pointer the
// topmost wins: the one with the highest sortingOrder, then the one created last (content creates
// objects in the order written, parents before children, so later entries draw on top).
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Rect.h"

namespace engine {

class Gui;

class UiControl : public Behaviour {
    KOSMARA_COMPONENT(UiControl, Behaviour)

    Rect rect;  // screen pixels from the top-left corner
    bool interactable = true;
    int sortingOrder = 0;

    // Whether the pointer can reach it now.
    bool receivesPointer() const { return isPointerTarget() && interactable && isActiveAndEnabled(); }
    // Texts only show; they never take the pointer from what lies beneath.
    virtual bool isPointerTarget() const { return true; }
    // For drawing: the pointer is over it (and it is the topmost control there), and it holds the press
    // that began on it. Set by UiPointer before each repaint.
    bool hovered() const { return hovered_; }
    bool held() const { return held_; }

    // Pointer routing (UiPointer): a press inside, moves while pressed, the release (over: released
    // on this control).
    virtual void PointerDown(Vector2) {}
    virtual void PointerDrag(Vector2) {}
    virtual void PointerUp(Vector2, bool) {}
    // Repaint pass.
    virtual void Draw(Gui&) {}
    // Problems with the control's event bindings, for content checks ("UiButton on 'Restart' onClick[0]
    // ...").
    virtual void ValidateBindings(std::vector<std::string>&) const {}

protected:
    // Bindings are checked once the control starts, so content errors show in the log.
    void OnStart() override;

public:
    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("rect", rect, "Screen rectangle, pixels from the top-left corner (x, y, width, height)");
        f("interactable", interactable, "Whether the control takes the pointer");
        f("sortingOrder", sortingOrder, "Higher orders lie on top and take the pointer first");
    }

protected:
    // "UiButton on 'Restart' onClick", the prefix of binding problems.
    std::string Where(const char* eventName) const;

private:
    friend class UiPointer;
    bool hovered_ = false;
    bool held_ = false;
};

}  // namespace engine
