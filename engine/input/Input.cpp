// Input state per frame: event application, edges, named axes and buttons.
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

// Turns a stream of input events into state that holds still for a whole frame. BeginFrame drops
// the last frame's edges, gathers carried, queued and polled events, and applies each one unless
// its channel has already changed in this frame; then it waits in carried_. Named buttons and axes
// are worked out from the resulting held state, so they must follow the events. The readers look
// names up in that finished state. SetConfig has to come before all of this, since it sizes the
// arrays that names and channels index.
Input::Input(World& world) : world_(world) {
    // The defaults go in first, so a missing or rejected input.json still leaves axes and buttons
    // to read.
    SetConfig(InputConfig::Defaults());
    const std::string& root = world_.options().contentRoot;
    if (!root.empty()) {
        const std::string path = root + "/settings/input.json";
        // With an error code, exists() reports a file system failure as false instead of throwing.
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) LoadConfig(path);
    }
}

Input::~Input() = default;

bool Input::LoadConfig(const std::string& path) {
    // Loads into a local, so a file that fails halfway leaves config_ and the current state
    // untouched.
    InputConfig c;
    std::string error;
    if (!InputConfig::LoadFile(path, c, error)) {
        world_.log().Error("Input settings: " + error + "; keeping the previous axes and buttons");
        return false;
    }
    SetConfig(c);
    return true;
}

// Replaces the axes and buttons and puts their state at rest: scripted presses and axis overrides
// are lost, while keys and pointer buttons stay held. A named button whose key is held at this
// moment therefore reports down again at the next update.
void Input::SetConfig(const InputConfig& config) {
    config_ = config;
    axisIndex_.clear();
    buttonIndex_.clear();
    // emplace keeps the first entry of a name. A second axis with the same name is still updated,
    // but the name never finds it.
    for (size_t i = 0; i < config_.axes.size(); ++i)
        axisIndex_.emplace(config_.axes[i].name, static_cast<int>(i));
    for (size_t i = 0; i < config_.buttons.size(); ++i)
        buttonIndex_.emplace(config_.buttons[i].name, static_cast<int>(i));
    // These run parallel to the config lists: index i means the same axis or button in both.
    axes_.assign(config_.axes.size(), AxisState{});
    buttons_.assign(config_.buttons.size(), ButtonState{});
    transitioned_.assign(static_cast<size_t>(kNamedButtonChannel) + buttons_.size(), 0);
}

// ---- Frame

void Input::BeginFrame(float unscaledDelta) {
    // Most frames change no channel: then there is nothing to clear.
    if (channelsChanged_) {
        // Only the edges last one frame; held stays until an event changes it.
        for (Edge& e : key_)
            e.down = e.up = false;
        for (Edge& e : pointer_)
            e.down = e.up = false;
        for (Edge& e : gamepad_)
            e.down = e.up = false;
        std::fill(transitioned_.begin(), transitioned_.end(), 0);
        channelsChanged_ = false;
    }
    // Cleared on every frame, outside the check above, because moves and scrolls do not set
    // channelsChanged_.
    mouseDelta_ = Vector2::zero();
    scroll_ = Vector2::zero();
    // Fingers lifted in the last frame leave the list; the rest are no longer new.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        Touch& t = touches_[static_cast<size_t>(i)];
        if (t.ended) continue;
        t.began = false;
        // Closes gaps in place; kept never passes i, so no unread touch is overwritten. Touches 1,
        // 2 (ended), 3 become 1, 3.
        touches_[static_cast<size_t>(kept++)] = t;
    }
    touchCount_ = kept;
    frameEvents_.clear();

    // Carried changes come first: they happened before anything queued since.
    pending_.clear();
    // The swap also leaves carried_ empty, so from here on it holds only what waits in this frame,
    // which TouchWaits relies on.
    pending_.swap(carried_);
    const size_t carriedCount = pending_.size();
    pending_.insert(pending_.end(), std::make_move_iterator(queue_.begin()),
                    std::make_move_iterator(queue_.end()));
    queue_.clear();
    if (source_) source_->Poll(world_.time().nowPrecise(), world_.time().frameCount(), pending_);

    // A channel that already changed in this frame keeps its later events for the next frame, in order.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // mousePosition_ already includes the moves applied earlier in this loop: a move to (10,
        // 5) and then a new press puts the press at (10, 5).
        InputEvent& e = pending_[i];
        // A pointer press or release happens where the pointer is; a carried one keeps its place.
        if ((e.kind == InputEventKind::PointerPress || e.kind == InputEventKind::PointerRelease) &&
            i >= carriedCount)
            e.position = mousePosition_;
        // Press, release, press of one key in a single frame thus takes three frames, one change
        // in each, and no edge is lost. Apply marks a channel only on a real change, so a repeated
        // press of a held key delays nothing.
        const int ch = Channel(e);
        if ((ch >= 0 && transitioned_[static_cast<size_t>(ch)]) || TouchWaits(e)) {
            carried_.push_back(std::move(e));
            continue;
        }
        Apply(e);
    }
    pending_.clear();
    UpdateButtons();
    // A negative or NaN delta counts as no time, so key axes make no easing step.
    UpdateAxes(unscaledDelta > 0 ? unscaledDelta : 0);
}

// Gives the event's slot in transitioned_, or -1 when it has none. Moves, scrolls and axis values
// have no edge to lose, so several of them may apply in one frame; touches have their own rule in
// TouchWaits.
int Input::Channel(const InputEvent& e) const {
    switch (e.kind) {
        case InputEventKind::KeyPress:
        case InputEventKind::KeyRelease:
            return static_cast<int>(Index(e.key));
        case InputEventKind::PointerPress:
        case InputEventKind::PointerRelease:
            return ValidPointer(e.button) ? kKeyCount + e.button : -1;
        case InputEventKind::ButtonPress:
        case InputEventKind::ButtonRelease: {
            // Looked up directly, without a report; Apply reports an unknown name through
            // FindButton.
            auto it = buttonIndex_.find(e.name);
            return it == buttonIndex_.end() ? -1 : kNamedButtonChannel + it->second;
        }
        case InputEventKind::GamepadPress:
        case InputEventKind::GamepadRelease:
            return e.button >= 0 && e.button < kGamepadButtonCount ? kKeyCount + kPointerButtons + e.button
                                                                   : -1;
        default:
            return -1;
    }
}

// A finger's event waits for the next frame when it would end a touch that began in this one (so the
// touch is seen), when it would land a finger lifted in this one, or when an earlier event of the same
// finger already waits (its events stay in order).
bool Input::TouchWaits(const InputEvent& e) const {
    if (e.kind != InputEventKind::TouchBegin && e.kind != InputEventKind::TouchMove &&
        e.kind != InputEventKind::TouchEnd)
        return false;
    // This check must come before the look at the touch itself. With begin, end, begin in one
    // frame the end waits; without this the second begin would find a live touch and be taken as a
    // move.
    for (const InputEvent& c : carried_)
        if ((c.kind == InputEventKind::TouchBegin || c.kind == InputEventKind::TouchMove ||
             c.kind == InputEventKind::TouchEnd) &&
            c.button == e.button)
            return true;
    const Touch* t = FindTouch(e.button);
    if (!t) return false;
    if (e.kind == InputEventKind::TouchBegin) return t->ended;
    // A tap within one frame has began still set, so its end waits until the next BeginFrame has
    // cleared it. A move is applied at once.
    return e.kind == InputEventKind::TouchEnd && t->began;
}

// Also finds a finger lifted in this frame, as it stays listed until the next BeginFrame; callers
// must check ended.
const Input::Touch* Input::FindTouch(int id) const {
    for (int i = 0; i < touchCount_; ++i)
        if (touches_[static_cast<size_t>(i)].id == id) return &touches_[static_cast<size_t>(i)];
    return nullptr;
}

Input::Touch* Input::MutableTouch(int id) {
    // Casting const away is legal here because this method itself runs on a non-const object.
    return const_cast<Touch*>(std::as_const(*this).FindTouch(id));
}

// Leaving the switch by break records the event in frameEvents_; returning drops it, so only
// touches that took effect are recorded.
void Input::ApplyTouch(const InputEvent& e) {
    Touch* t = MutableTouch(e.button);
    switch (e.kind) {
        case InputEventKind::TouchBegin:
            if (t && !t->ended) {  // a landing we missed the lift of: the finger just moves
                t->position = e.position;
                break;
            }
            // When the list is full the new finger is ignored, and so are its later moves and
            // lift, since FindTouch knows no such id. Fingers lifted in this frame still take up a
            // slot.
            if (touchCount_ == kMaxTouches) return;
            touches_[static_cast<size_t>(touchCount_++)] = Touch{e.button, e.position, true, false};
            break;
        case InputEventKind::TouchMove:
        case InputEventKind::TouchEnd:
            if (!t || t->ended) return;  // not on the screen: nothing to move or lift
            t->position = e.position;
            t->ended = e.kind == InputEventKind::TouchEnd;
            break;
        default:
            return;
    }
    frameEvents_.push_back(e);
}

// Takes the event by reference because moves and scrolls are completed here before they are
// recorded, so frameEvents_ carries final positions and deltas.
void Input::Apply(InputEvent& e) {
    auto edge = [this, &e](Edge& s, bool press, int channel) {
        if (s.held == press) return;  // no change: a press of a held key, a release of a free one
        s.held = press;
        (press ? s.down : s.up) = true;
        // Both flags are needed: this one makes BeginFrame hold back the channel's next change,
        // and channelsChanged_ makes the next frame clear the edges. Without the latter, down
        // would stay true.
        transitioned_[static_cast<size_t>(channel)] = 1;
        channelsChanged_ = true;
        frameEvents_.push_back(e);
    };
    switch (e.kind) {
        case InputEventKind::KeyPress:
        case InputEventKind::KeyRelease:
            if (e.key == Key::None) return;
            edge(key_[Index(e.key)], e.kind == InputEventKind::KeyPress, static_cast<int>(Index(e.key)));
            return;
        case InputEventKind::PointerPress:
        case InputEventKind::PointerRelease:
            if (!ValidPointer(e.button)) {
                ReportUnknown("pointer button", std::to_string(e.button));
                return;
            }
            edge(pointer_[e.button], e.kind == InputEventKind::PointerPress, kKeyCount + e.button);
            return;
        case InputEventKind::PointerMoveTo:
        case InputEventKind::PointerMoveBy: {
            // Both kinds of move end up with a target and a delta. From (100, 50), a move by (5,
            // -2) gives the target (105, 48); a move to (90, 50) gives the delta (-10, 0). Deltas
            // of one frame add up.
            const Vector2 to =
                e.kind == InputEventKind::PointerMoveTo ? e.position : mousePosition_ + e.delta;
            e.delta = to - mousePosition_;
            e.position = to;
            mouseDelta_ += e.delta;
            mousePosition_ = to;
            frameEvents_.push_back(e);
            return;
        }
        case InputEventKind::Scroll:
            scroll_.y += e.value;
            e.position = mousePosition_;
            frameEvents_.push_back(e);
            return;
        case InputEventKind::ButtonPress:
        case InputEventKind::ButtonRelease: {
            const int b = FindButton(e.name);
            if (b < 0) return;
            const bool press = e.kind == InputEventKind::ButtonPress;
            ButtonState& s = buttons_[static_cast<size_t>(b)];
            // Compares with the scripted state alone, not the keys. Down and up come from
            // UpdateButtons, so a scripted press of a button already held by a key gives no second
            // down.
            if (s.scripted == press) return;
            s.scripted = press;
            transitioned_[static_cast<size_t>(kNamedButtonChannel + b)] = 1;
            channelsChanged_ = true;
            frameEvents_.push_back(e);
            return;
        }
        case InputEventKind::GamepadPress:
        case InputEventKind::GamepadRelease:
            if (e.button < 0 || e.button >= kGamepadButtonCount) return;
            edge(gamepad_[static_cast<size_t>(e.button)], e.kind == InputEventKind::GamepadPress,
                 kKeyCount + kPointerButtons + e.button);
            return;
        case InputEventKind::GamepadAxisSet:
            if (e.button < 0 || e.button >= kGamepadAxisCount) return;
            // 1.7 becomes 1, and NaN or infinity becomes 0. The value stays until the next such
            // event, as BeginFrame does not reset it.
            gamepadAxes_[static_cast<size_t>(e.button)] =
                std::isfinite(e.value) ? std::clamp(e.value, -1.0f, 1.0f) : 0;
            frameEvents_.push_back(e);
            return;
        case InputEventKind::TouchBegin:
        case InputEventKind::TouchMove:
        case InputEventKind::TouchEnd:
            ApplyTouch(e);
            return;
        case InputEventKind::AxisSet:
        case InputEventKind::AxisClear: {
            const int a = FindAxis(e.name);
            if (a < 0) return;
            AxisState& s = axes_[static_cast<size_t>(a)];
            // An override lasts until it is cleared or the config is replaced, and its value is
            // not clamped.
            s.overridden = e.kind == InputEventKind::AxisSet;
            s.overrideValue = e.value;
            frameEvents_.push_back(e);
            return;
        }
    }
}

// Merges a button's script, keys and pointer buttons into one held state and compares it with the
// last frame's. With two keys bound, pressing the second while the first is held gives no new
// down, and up comes only when both are free. Edges are recomputed on each frame, so they need no
// clearing in BeginFrame.
void Input::UpdateButtons() {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const InputConfig::Button& def = config_.buttons[i];
        ButtonState& s = buttons_[i];
        bool held = s.scripted;
        for (Key k : def.keys)
            held = held || key_[Index(k)].held;
        for (int p : def.pointerButtons)
            held = held || (ValidPointer(p) && pointer_[p].held);
        s.edge.down = held && !s.edge.held;
        s.edge.up = !held && s.edge.held;
        s.edge.held = held;
    }
}

// Key axes ease towards their target over time. Pointer and scroll axes are this frame's motion
// times sensitivity and are not scaled by dt, because the motion is already a per-frame amount.
void Input::UpdateAxes(float dt) {
    for (size_t i = 0; i < axes_.size(); ++i) {
        const InputConfig::Axis& def = config_.axes[i];
        AxisState& s = axes_[i];
        switch (def.source) {
            case InputConfig::AxisSource::Keys: {
                bool pos = false, neg = false;
                for (Key k : def.positive)
                    pos = pos || key_[Index(k)].held;
                for (Key k : def.negative)
                    neg = neg || key_[Index(k)].held;
                // Opposite keys held together cancel to 0, and the axis then falls back by gravity
                // as if both were free.
                const float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                s.raw = target;
                if (target != 0) {
                    // Snap drops the old direction at once. From 0.6 with target -1, sensitivity 3
                    // and dt 0.1, the value becomes -0.3; without snap it would be 0.3.
                    if (def.snap && s.value * target < 0) s.value = 0;
                    s.value = Mathf::MoveTowards(s.value, target, def.sensitivity * dt);
                } else {
                    s.value = Mathf::MoveTowards(s.value, 0, def.gravity * dt);
                }
                break;
            }
            case InputConfig::AxisSource::PointerX:
                s.raw = s.value = mouseDelta_.x * def.sensitivity;
                break;
            case InputConfig::AxisSource::PointerY:
                s.raw = s.value = -mouseDelta_.y * def.sensitivity;  // up is positive
                break;
            case InputConfig::AxisSource::Scroll:
                s.raw = s.value = scroll_.y * def.sensitivity;
                break;
        }
    }
}

// Goes through the calls for a single release instead of clearing the state here. It does not go
// over scripted buttons or axis overrides.
void Input::ReleaseAll() {
    for (size_t i = 1; i < key_.size(); ++i)
        if (key_[i].held) ReleaseKey(static_cast<Key>(i));
    for (int b = 0; b < kPointerButtons; ++b)
        if (pointer_[static_cast<size_t>(b)].held) ReleaseMouseButton(b);
    for (int b = 0; b < kGamepadButtonCount; ++b)
        if (gamepad_[static_cast<size_t>(b)].held) ReleaseGamepadButton(static_cast<GamepadButton>(b));
    for (int a = 0; a < kGamepadAxisCount; ++a)
        if (gamepadAxes_[static_cast<size_t>(a)] != 0) SetGamepadAxis(static_cast<GamepadAxis>(a), 0);
    for (int i = 0; i < touchCount_; ++i) {
        const Touch& t = touches_[static_cast<size_t>(i)];
        if (!t.ended) EndTouch(t.id, t.position);
    }
}

// ---- Reading

bool Input::anyKey() const {
    // Counts keys and pointer buttons only; pad buttons, touches and scripted buttons do not make
    // this true.
    for (size_t i = 1; i < key_.size(); ++i)
        if (key_[i].held) return true;
    for (const Edge& e : pointer_)
        if (e.held) return true;
    return false;
}

// Has the same scope as anyKey, but is true only in a frame where something went down.
bool Input::anyKeyDown() const {
    for (size_t i = 1; i < key_.size(); ++i)
        if (key_[i].down) return true;
    for (const Edge& e : pointer_)
        if (e.down) return true;
    return false;
}

float Input::GetAxis(std::string_view name) const {
    const int a = FindAxis(name);
    if (a < 0) return 0;
    const AxisState& s = axes_[static_cast<size_t>(a)];
    const InputConfig::Axis& def = config_.axes[static_cast<size_t>(a)];
    // An override is returned as set, before the dead zone and inversion.
    if (s.overridden) return s.overrideValue;
    float v = s.value;
    // Only the reading is zeroed: with a dead zone of 0.1 a value of 0.05 reads 0, while s.value
    // keeps easing underneath.
    if (def.source == InputConfig::AxisSource::Keys && Mathf::Abs(v) < def.dead) v = 0;
    return def.invert ? -v : v;
}

// For key axes this is -1, 0 or 1, with no easing or dead zone; for the other sources it equals
// GetAxis.
float Input::GetAxisRaw(std::string_view name) const {
    const int a = FindAxis(name);
    if (a < 0) return 0;
    const AxisState& s = axes_[static_cast<size_t>(a)];
    if (s.overridden) return s.overrideValue;
    return config_.axes[static_cast<size_t>(a)].invert ? -s.raw : s.raw;
}

bool Input::GetButton(std::string_view name) const {
    const int b = FindButton(name);
    // The index test comes first, so the -1 of an unknown name reads as false and never indexes
    // the array.
    return b >= 0 && buttons_[static_cast<size_t>(b)].edge.held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const int b = FindButton(name);
    return b >= 0 && buttons_[static_cast<size_t>(b)].edge.down;
}

bool Input::GetButtonUp(std::string_view name) const {
    const int b = FindButton(name);
    return b >= 0 && buttons_[static_cast<size_t>(b)].edge.up;
}

int Input::FindAxis(std::string_view name) const {
    auto it = axisIndex_.find(name);
    if (it != axisIndex_.end()) return it->second;
    ReportUnknown("axis", name);
    return -1;
}

int Input::FindButton(std::string_view name) const {
    auto it = buttonIndex_.find(name);
    if (it != buttonIndex_.end()) return it->second;
    ReportUnknown("button", name);
    return -1;
}

void Input::ReportUnknown(const char* what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    // Each kind and name is reported once, as readers may ask on every frame. The kind is part of
    // the key, so the same name can be reported as an axis and as a button.
    if (reported_.count(key)) return;
    std::string known;
    auto list = [&known](const auto& items) {
        for (const auto& i : items)
            known += (known.empty() ? "" : ", ") + i.name;
    };
    // Compared as string views, since == on two char pointers would compare addresses. A "pointer
    // button" matches neither kind, so it gets no list of known names and no hint about the file.
    if (std::string_view(what) == "axis") list(config_.axes);
    if (std::string_view(what) == "button") list(config_.buttons);
    std::string message = std::string("Input: unknown ") + what + " \"" + std::string(name) + "\"";
    if (!known.empty()) message += " (known: " + known + ")";
    message += std::string_view(what) == "axis" ? "; it reads 0" : "; it reads as not held";
    if (std::string_view(what) == "axis" || std::string_view(what) == "button")
        message += ". Add it to content/settings/input.json or fix the name";
    world_.log().Error(message);
    reported_.insert(std::move(key));
}

}  // namespace engine
