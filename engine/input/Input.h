// Input: keyboard, pointer, wheel and the named axes and buttons of a world, per frame.
//
// Everything that changes input is an InputEvent. Setters (PressKey, SetMousePosition, ...) queue
// events; an InputSource adds its own each frame. BeginFrame (frame step 1) applies them in order and
// works out what went down, went up and is held in this frame. A key, pointer button or named button
// changes at most once per frame: a press and release inside one frame read as down (and held) in
// that frame and up in the next, so no edge is ever lost.
//
// Fingers are tracked each by its own id (a phone's stick and fire button held at once); the window also
// makes the first finger the pointer's button 0, for what reads the mouse. A finger lifted in the frame
// it landed still reads as touching in that frame, and lifted in the next.
//
// Pointer positions are screen pixels from the top-left corner, like the GUI. Named axes and buttons
// come from content/settings/input.json (see InputConfig); an unknown name is an error line, once per
// name, and reads as 0 / not held.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/InputConfig.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Vector2.h"

namespace engine {

class World;

class Input {
public:
    static constexpr int kPointerButtons = 3;
    static constexpr int kMaxTouches = 10;  // more fingers at once are ignored

    struct Touch {
        int id = 0;
        Vector2 position;
        bool began = false;  // landed in this frame
        bool ended = false;  // lifted in this frame (listed until the next)
    };

    explicit Input(World& world);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Frame step 1: applies the queued and the source's events and updates the axes.
    void BeginFrame(float unscaledDelta);

    // ---- Reading (state of the current frame)
    bool GetKey(Key key) const { return key_[Index(key)].held; }
    bool GetKeyDown(Key key) const { return key_[Index(key)].down; }
    bool GetKeyUp(Key key) const { return key_[Index(key)].up; }
    bool anyKey() const;
    bool anyKeyDown() const;
    // Pointer button 0 (primary), 1 (secondary) or 2 (middle); other numbers read false.
    bool GetMouseButton(int button) const { return ValidPointer(button) && pointer_[button].held; }
    bool GetMouseButtonDown(int button) const { return ValidPointer(button) && pointer_[button].down; }
    bool GetMouseButtonUp(int button) const { return ValidPointer(button) && pointer_[button].up; }
    Vector2 mousePosition() const { return mousePosition_; }
    // Pointer movement of this frame in pixels (y grows downward, as positions do).
    Vector2 mouseDelta() const { return mouseDelta_; }
    // Wheel notches of this frame in y (positive: away from the user).
    Vector2 mouseScrollDelta() const { return scroll_; }
    // The fingers on the screen in this frame, in the order they landed.
    int touchCount() const { return touchCount_; }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
    // The finger with this id, or null when it is not on the screen.
    const Touch* FindTouch(int id) const;
    // Smoothed value of a named axis; pointer axes are not smoothed.
    float GetAxis(std::string_view name) const;
    // The axis without smoothing: -1, 0 or 1 for key axes.
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool HasAxis(std::string_view name) const { return axisIndex_.find(name) != axisIndex_.end(); }
    bool HasButton(std::string_view name) const { return buttonIndex_.find(name) != buttonIndex_.end(); }
    // The configured axis and button names, in no particular order (to check names given from outside).
    std::vector<std::string> AxisNames() const { return NamesOf(axisIndex_); }
    std::vector<std::string> ButtonNames() const { return NamesOf(buttonIndex_); }
    // Gamepad: buttons with edges like keys; axes as the pad last reported them (0 without a pad).
    bool GetGamepadButton(GamepadButton b) const { return gamepad_[GamepadIndex(b)].held; }
    bool GetGamepadButtonDown(GamepadButton b) const { return gamepad_[GamepadIndex(b)].down; }
    bool GetGamepadButtonUp(GamepadButton b) const { return gamepad_[GamepadIndex(b)].up; }
    float GetGamepadAxis(GamepadAxis a) const {
        const auto i = static_cast<size_t>(a);
        return i < gamepadAxes_.size() ? gamepadAxes_[i] : 0.0f;
    }
    // The events applied in this frame, in order, with pointer positions filled in (the GUI passes
    // are made from them).
    const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

    // ---- Driving (queued; applied at the next BeginFrame)
    void Queue(InputEvent event) { queue_.push_back(std::move(event)); }
    // What is queued for the next frame, in order (a front end records its live input from it).
    const std::vector<InputEvent>& queued() const { return queue_; }
    void PressKey(Key key) { Queue(InputEvent::KeyPressed(key)); }
    void ReleaseKey(Key key) { Queue(InputEvent::KeyReleased(key)); }
    void PressMouseButton(int button) { Queue(InputEvent::PointerPressed(button)); }
    void ReleaseMouseButton(int button) { Queue(InputEvent::PointerReleased(button)); }
    void SetMousePosition(Vector2 position) { Queue(InputEvent::PointerTo(position)); }
    void MoveMouse(Vector2 delta) { Queue(InputEvent::PointerBy(delta)); }
    void AddScroll(float notches) { Queue(InputEvent::Scrolled(notches)); }
    void BeginTouch(int id, Vector2 position) { Queue(InputEvent::TouchBegan(id, position)); }
    void MoveTouch(int id, Vector2 position) { Queue(InputEvent::TouchMoved(id, position)); }
    void EndTouch(int id, Vector2 position) { Queue(InputEvent::TouchEnded(id, position)); }
    void PressGamepadButton(GamepadButton b) { Queue(InputEvent::GamepadPressed(b)); }
    void ReleaseGamepadButton(GamepadButton b) { Queue(InputEvent::GamepadReleased(b)); }
    void SetGamepadAxis(GamepadAxis a, float value) { Queue(InputEvent::GamepadAxisTo(a, value)); }
    // Queues the release of every key, pointer button, gamepad button and finger held, and centres the
    // pad's axes (after a pause: nothing stays held that was let go of meanwhile).
    void ReleaseAll();
    // Holds a named button as if one of its keys were held.
    void PressButton(std::string name) { Queue(InputEvent::ButtonPressed(std::move(name))); }
    void ReleaseButton(std::string name) { Queue(InputEvent::ButtonReleased(std::move(name))); }
    // Makes a named axis read `value` (smoothed and raw) until ClearAxis.
    void SetAxis(std::string name, float value) { Queue(InputEvent::AxisValue(std::move(name), value)); }
    void ClearAxis(std::string name) { Queue(InputEvent::AxisCleared(std::move(name))); }
    // The source polled every frame (null: none). The world owns it.
    void SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }

    // ---- Configuration
    // Replaces the named axes and buttons; their states start over. On an error in the file the old
    // ones stay and the error goes to the log.
    bool LoadConfig(const std::string& path);
    void SetConfig(const InputConfig& config);
    const InputConfig& config() const { return config_; }

private:
    struct Edge {
        bool held = false, down = false, up = false;
    };
    struct AxisState {
        float value = 0;  // smoothed
        float raw = 0;
        bool overridden = false;
        float overrideValue = 0;
    };
    struct ButtonState {
        Edge edge;
        bool scripted = false;  // held through PressButton
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

    static size_t Index(Key key) {
        const auto i = static_cast<size_t>(key);
        return i < static_cast<size_t>(kKeyCount) ? i : 0;
    }
    static bool ValidPointer(int b) { return b >= 0 && b < kPointerButtons; }
    static size_t GamepadIndex(GamepadButton b) {
        const auto i = static_cast<size_t>(b);
        return i < static_cast<size_t>(kGamepadButtonCount) ? i : 0;
    }
    // Channels (transitioned_): keys, pointer buttons, gamepad buttons, then the named buttons.
    static constexpr int kNamedButtonChannel = kKeyCount + kPointerButtons + kGamepadButtonCount;
    // Index into transitioned_ of the thing an event changes; -1 for events that are not edges.
    template <class Index>
    static std::vector<std::string> NamesOf(const Index& index) {
        std::vector<std::string> names;
        for (const auto& entry : index)
            names.push_back(entry.first);
        return names;
    }
    int Channel(const InputEvent& e) const;
    bool TouchWaits(const InputEvent& e) const;
    Touch* MutableTouch(int id);
    void ApplyTouch(const InputEvent& e);
    void Apply(InputEvent& e);
    void UpdateButtons();
    void UpdateAxes(float dt);
    int FindAxis(std::string_view name) const;
    int FindButton(std::string_view name) const;
    void ReportUnknown(const char* what, std::string_view name) const;

    World& world_;
    InputConfig config_;
    NameIndex axisIndex_, buttonIndex_;
    std::vector<AxisState> axes_;
    std::vector<ButtonState> buttons_;

    std::array<Edge, kKeyCount> key_{};
    std::array<Edge, kPointerButtons> pointer_{};
    std::array<Edge, kGamepadButtonCount> gamepad_{};
    std::array<float, kGamepadAxisCount> gamepadAxes_{};
    Vector2 mousePosition_, mouseDelta_, scroll_;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;

    std::vector<InputEvent> queue_;    // from setters since the last frame
    std::vector<InputEvent> carried_;  // second changes of one thing within a frame, for the next
    std::vector<InputEvent> pending_;  // scratch: this frame's events before they are applied
    std::vector<InputEvent> frameEvents_;
    std::vector<uint8_t> transitioned_;  // per channel: changed in this frame
    bool channelsChanged_ = false;       // whether any edge or channel was set since the last clear
    std::unique_ptr<InputSource> source_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
