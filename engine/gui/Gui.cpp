// The GUI passes, immediate-mode controls and the draw list.
#include "engine/gui/Gui.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Runs the GUI hooks several times a frame, each time with a different event, and turns clickable
// calls into clicks and drawing calls into a list of commands. The layout pass collects the
// rectangles and ids of clickable controls, input passes match presses and releases against them,
// and the repaint pass fills a recording that then becomes the public draw list. Ids are
// call-order counters restarted in each pass, so a control keeps its identity only while the calls
// before it stay the same. Immediate-mode rectangles are in GUI units and are multiplied by the
// scale when recorded.
Gui::Gui(World& world) : world_(world), default_(std::make_unique<GuiSkin>()) {
    default_->name = "Default";
}

Gui::~Gui() = default;

// The reference height of the immediate-mode GUI's units.
constexpr float kGuiHeight = UiCanvas::kReferenceHeight;

float Gui::scale() const {
    // The fallback to 1 keeps the divisions by the scale defined. On a 3840x2160 screen the scale
    // is 2160 / 1080 = 2, so width() gives 1920.
    const float h = static_cast<float>(world_.screen().height);
    return h > 0 ? h / kGuiHeight : 1;  // no screen yet: unscaled
}

float Gui::width() const {
    return static_cast<float>(world_.screen().width) / scale();
}

float Gui::height() const {
    return static_cast<float>(world_.screen().height) / scale();
}

void Gui::RunPasses() {
    Input& input = world_.input();
    if (underlay_) underlay_->Process();
    scale_ = scale();
    const auto toGui = [this](Vector2 p) { return Vector2(p.x / scale_, p.y / scale_); };

    GuiEvent e;
    e.mousePosition = toGui(input.mousePosition());
    e.type = GuiEventType::Layout;
    Pass(e);
    for (const InputEvent& ie : input.frameEvents()) {
        GuiEvent pe;
        pe.mousePosition = toGui(ie.position);
        pe.button = ie.button;
        pe.key = ie.key;
        if (ie.kind == InputEventKind::PointerPress)
            pe.type = GuiEventType::PointerDown;
        else if (ie.kind == InputEventKind::PointerRelease)
            pe.type = GuiEventType::PointerUp;
        else if (ie.kind == InputEventKind::KeyPress)
            pe.type = GuiEventType::KeyDown;
        else
            continue;
        // Key events take the current pointer position instead of the one stored with the input
        // event.
        if (pe.type == GuiEventType::KeyDown) pe.mousePosition = toGui(input.mousePosition());
        Pass(pe);
    }
    // Recording goes to a separate buffer, so until the swap drawList() still returns the previous
    // repaint's commands. With drawing off the buffer stays empty, and so does the list after the
    // swap.
    recording_.clear();
    canvas_ = UiCanvas::For(world_.screen());
    e.type = GuiEventType::Repaint;
    e.mousePosition = toGui(input.mousePosition());
    Pass(e);
    drawList_.swap(recording_);
}

void Gui::Pass(const GuiEvent& event) {
    event_ = event;
    nextId_ = 0;
    current_ = nullptr;
    const bool primary = event.button == 0;
    if (event.type == GuiEventType::Layout) layout_.clear();
    if (event.type == GuiEventType::PointerDown && primary) {
        // Dropping the old pressed control first means a press that lands on nothing leaves none
        // held.
        hot_ = 0;
        pressTarget_ = LayoutControlAt(event.mousePosition);
    }
    if (Drawing() && underlay_) underlay_->Draw(*this);
    world_.RunGuiHooks();
    // Cleared only after the hooks have run, because Clickable compares against it during this
    // same release pass.
    if (event.type == GuiEventType::PointerUp && primary) hot_ = 0;
    // Back to the default event, so Drawing() is false between passes and Record ignores late
    // commands.
    event_ = GuiEvent{};
}

int Gui::LayoutControlAt(const Vector2& p) const {
    // Walks backwards because later calls lie on top: if controls 1 and 2 both contain the point,
    // 2 is returned.
    for (size_t i = layout_.size(); i-- > 0;)
        if (layout_[i].rect.Contains(p)) return layout_[i].id;
    return 0;
}

GuiSkin& Gui::skin() {
    GuiSkin* s = current_.get();
    return s ? *s : *default_;
}

void Gui::Record(DrawCommand command) {
    if (!Drawing()) return;
    // Other kinds are stored as they come, so their rectangles must already be in screen pixels.
    if (DrawnByUiControl(command.kind)) {
        command.rect = canvas_.ToScreen(command.rect);
        command.scale = canvas_.scale;
    }
    recording_.push_back(std::move(command));
}

bool Gui::Clickable(const Rect& rect) {
    // Counted in every pass, whatever the event, so that ids from different passes match. Labels,
    // boxes and textures take no id.
    const int id = ++nextId_;
    const bool primary = event_.button == 0;
    switch (event_.type) {
        case GuiEventType::Layout:
            layout_.push_back({id, rect});
            return false;
        case GuiEventType::PointerDown:
            // The topmost control of the layout takes the press; controls the layout never saw (called
            // only in this pass) fall back to the first one under the pointer.
            if (primary && hot_ == 0 && rect.Contains(event_.mousePosition) &&
                (pressTarget_ == id || pressTarget_ == 0))
                hot_ = id;
            return false;
        case GuiEventType::PointerUp:
            return primary && hot_ == id && rect.Contains(event_.mousePosition);
        default:
            return false;
    }
}

void Gui::Label(const Rect& rect, std::string_view text) {
    if (Drawing()) Label(rect, text, skin().label);
}

DrawCommand& Gui::RecordText(DrawKind kind, const Rect& rect, std::string_view text, const GuiStyle& style) {
    // The returned reference is valid only until the next command is appended.
    DrawCommand& c = recording_.emplace_back();
    c.kind = kind;
    c.rect = ToScreen(rect);
    c.scale = scale_;
    c.text = text;
    c.style = style;
    return c;
}

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (Drawing()) RecordText(DrawKind::Label, rect, text, style);
}

void Gui::Label(const Rect& rect, std::string_view text, DrawId id) {
    if (Drawing()) RecordText(DrawKind::Label, rect, text, skin().label).id = id.name;
}

void Gui::Box(const Rect& rect, std::string_view text) {
    if (Drawing()) RecordText(DrawKind::Box, rect, text, skin().box);
}

bool Gui::Button(const Rect& rect, std::string_view text) {
    // Must be read before Clickable advances the counter.
    const int id = nextId_ + 1;  // the id Clickable gives it
    const bool clicked = Clickable(rect);
    if (Drawing()) {
        DrawCommand& c = RecordText(DrawKind::Button, rect, text, skin().button);
        c.on = rect.Contains(event_.mousePosition);
        c.held = c.on && hot_ == id;
    }
    return clicked;
}

bool Gui::Toggle(const Rect& rect, bool value, std::string_view text) {
    const bool clicked = Clickable(rect);
    if (Drawing()) RecordText(DrawKind::Toggle, rect, text, skin().toggle).on = value;
    // A click completes in a release pass, before the repaint, so a caller that stores the result
    // draws the new state in the same frame.
    return clicked ? !value : value;
}

void Gui::DrawTexture(const Rect& rect, const Texture2D* texture, ScaleMode mode) {
    if (!Drawing() || !texture) return;
    DrawCommand c;
    c.kind = DrawKind::Texture;
    c.rect = ToScreen(rect);
    c.scale = scale_;
    c.texture = Ref<Texture2D>(const_cast<Texture2D*>(texture));
    c.scaleMode = mode;
    recording_.push_back(std::move(c));
}

}  // namespace engine
