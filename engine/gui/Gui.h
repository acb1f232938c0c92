// Gui: the immediate-mode GUI of a world.
//
// Every frame (step 7) runs these passes, and every behaviour's OnGui runs in each one:
//   1. Layout: controls make themselves known (Button and Toggle record where they are);
//   2. one pass per pointer press, pointer release and key press of the frame, in order;
//   3. Repaint: UI control components draw first, then OnGui; the draw list is recorded.
// Before the passes, UI control components receive the frame's pointer events.
//
// Controls are told apart by the order they are called in within a pass, so code should call the
// same controls in every pass of a frame. A Button is clicked in the pass where the primary pointer
// button is released inside it after it was pressed inside it; where buttons overlap the press goes
// to the one called last (drawn on top). Each pass starts with the default skin; code may switch
// skins with SetSkin or change a skin's styles, and style changes stay on the skin.
//
// A host that reads no draw list (a headless run) turns drawing off: every pass still runs with every
// OnGui, so the game plays the same, but the repaint pass records nothing and code that only draws may
// skip its work (Drawing()).
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/gui/DrawCommand.h"
#include "engine/gui/GuiEvent.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiUnderlay.h"
#include "engine/gui/ScaleMode.h"
#include "engine/gui/UiCanvas.h"
#include "engine/math/Rect.h"

namespace engine {

class World;
class Texture2D;

class Gui {
public:
    explicit Gui(World& world);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Frame step 7: UI pointer events, then the layout pass, one pass per input event, the repaint pass.
    void RunPasses();
    // The controls beneath the immediate-mode calls (set once by the frame host).
    void SetUnderlay(std::unique_ptr<GuiUnderlay> underlay) { underlay_ = std::move(underlay); }

    // ---- For OnGui code
    // Which pass is running (None outside the passes).
    GuiEventType Event() const { return event_.type; }
    const GuiEvent& currentEvent() const { return event_; }
    void Label(const Rect& rect, std::string_view text);
    void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    // A label readers can find by name in the draw list (see DrawId).
    void Label(const Rect& rect, std::string_view text, DrawId id);
    void Box(const Rect& rect, std::string_view text);
    // True in the pass where a click on it completes.
    bool Button(const Rect& rect, std::string_view text);
    // Returns the new value: flipped in the pass where a click on it completes.
    bool Toggle(const Rect& rect, bool value, std::string_view text);
    // Draws nothing for a null texture.
    void DrawTexture(const Rect& rect, const Texture2D* texture, ScaleMode mode = ScaleMode::StretchToFill);

    // True in a repaint pass whose draw list is kept; code that only draws can skip its work otherwise.
    bool Drawing() const { return drawing_ && event_.type == GuiEventType::Repaint; }
    // The immediate-mode GUI is laid out in units of a screen 1080 high: on a screen of another height
    // everything it draws is scaled by height / 1080, so a HUD reads the same at 800x600 and at 4K.
    // width() and height() are the screen in those units (height() is 1080 on any screen): items
    // placed from the right or bottom edge use them to stay at the edge.
    float scale() const;
    float width() const;
    float height() const;
    // A rectangle in screen pixels (a projected point, a UI canvas rectangle) in GUI units.
    Rect FromScreen(const Rect& r) const {
        return {r.x / scale_, r.y / scale_, r.width / scale_, r.height / scale_};
    }

    // The skin in use in this pass.
    GuiSkin& skin();
    // Makes `skin` current for the rest of the pass; null restores the default skin.
    void SetSkin(GuiSkin* skin) { current_ = skin; }
    GuiSkin& defaultSkin() { return *default_; }

    // Whether repaint passes record their draw list (on unless the host turns it off); the draw list
    // of a pass that did not record is empty.
    void SetDrawing(bool on) { drawing_ = on; }
    // What the last repaint pass drew, in order.
    const std::vector<DrawCommand>& drawList() const { return drawList_; }
    // Adds to the list being drawn; only in the repaint pass (UI controls draw through this). The
    // commands of UI controls come in canvas units and are placed on the screen here (UiCanvas).
    void Record(DrawCommand command);

private:
    Rect ToScreen(const Rect& r) const {
        return {r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_};
    }
    // Appends a text command of the repaint pass (callers check the pass).
    DrawCommand& RecordText(DrawKind kind, const Rect& rect, std::string_view text, const GuiStyle& style);
    struct LayoutControl {
        int id;
        Rect rect;
    };
    void Pass(const GuiEvent& event);
    // The topmost control of the layout pass under `p`, 0 for none.
    int LayoutControlAt(const Vector2& p) const;
    // Shared press/release logic of Button and Toggle; true when a click completes.
    bool Clickable(const Rect& rect);

    World& world_;
    std::unique_ptr<GuiSkin> default_;
    Ref<GuiSkin> current_;
    std::unique_ptr<GuiUnderlay> underlay_;
    GuiEvent event_;
    int nextId_ = 0;  // control ids within the pass
    int hot_ = 0;     // the control the primary pointer pressed, until it is released
    int pressTarget_ = 0;
    std::vector<LayoutControl> layout_;
    std::vector<DrawCommand> recording_, drawList_;
    UiCanvas canvas_;  // of the repaint pass: where UI controls' commands go on the screen
    bool drawing_ = true;
    float scale_ = 1;  // screen pixels per GUI unit, taken from the screen at the start of the passes
};

}  // namespace engine
