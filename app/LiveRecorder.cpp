// Live input to the record.
#include "app/LiveRecorder.h"

#include "app/Runner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace kosmara::app {

// Call this once, before the first BeforeFrame. Events already in the queue are counted as the
// game's and never recorded.
void LiveRecorder::Started(engine::World& world) {
    gameQueued_ = world.input().queued().size();
    width_ = height_ = 0;  // the first frame records the size it starts with
}

// The queue may only grow between this call and BeforeFrame, since the count is used as an index.
// If the game left 2 events and the window adds 3, entries 2, 3 and 4 are recorded.
void LiveRecorder::FrameEnded(engine::World& world) {
    gameQueued_ = world.input().queued().size();
}

void LiveRecorder::BeforeFrame(engine::World& world, Runner& runner) {
    const engine::Screen& screen = world.screen();
    // The size goes into the record ahead of this frame's events, so pointer and touch positions
    // follow the screen size they were made on.
    if (screen.width != width_ || screen.height != height_) {
        width_ = screen.width;
        height_ = screen.height;
        InputEvent size;
        size.kind = InputEvent::Kind::Screen;
        size.pointer = engine::Vector2(static_cast<float>(width_), static_cast<float>(height_));
        runner.RecordLive(size);
    }
    const std::vector<engine::InputEvent>& queued = world.input().queued();
    for (size_t i = gameQueued_; i < queued.size(); ++i)
        if (std::optional<InputEvent> e = ToScript(queued[i])) runner.RecordLive(std::move(*e));
    // Marks the events as taken, so a second call before the frame runs would not record them
    // again.
    gameQueued_ = queued.size();
}

// Fills in only the kind and its values; `at` stays 0, because an engine event is converted here
// without a time.
std::optional<InputEvent> LiveRecorder::ToScript(const engine::InputEvent& in) {
    using K = engine::InputEventKind;
    InputEvent e;
    switch (in.kind) {
        case K::KeyPress:
        case K::KeyRelease:
            e.kind = in.kind == K::KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.name = std::string(engine::KeyName(in.key));
            return e;
        case K::PointerPress:
        case K::PointerRelease:
            e.kind = in.kind == K::PointerPress ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            e.button = in.button;
            return e;
        case K::PointerMoveTo:
            e.kind = InputEvent::Kind::Pointer;
            e.pointer = in.position;
            return e;
        case K::Scroll:
            e.kind = InputEvent::Kind::Scroll;
            e.value = in.value;
            return e;
        case K::GamepadPress:
        case K::GamepadRelease:
            e.kind = in.kind == K::GamepadPress ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
            // For gamepad events the engine's `button` holds the number of the button, or of the
            // axis below; the script stores its name.
            e.name = std::string(engine::GamepadButtonName(static_cast<engine::GamepadButton>(in.button)));
            return e;
        case K::GamepadAxisSet:
            e.kind = InputEvent::Kind::PadAxis;
            e.name = std::string(engine::GamepadAxisName(static_cast<engine::GamepadAxis>(in.button)));
            e.value = in.value;
            return e;
        case K::TouchBegin:
        case K::TouchMove:
        case K::TouchEnd:
            e.kind = in.kind == K::TouchBegin  ? InputEvent::Kind::TouchBegin
                     : in.kind == K::TouchMove ? InputEvent::Kind::TouchMove
                                               : InputEvent::Kind::TouchEnd;
            // Touches reuse `button` for the finger's number and `pointer` for its position.
            e.button = in.button;
            e.pointer = in.position;
            return e;
        // A window moves the pointer to places and feeds devices, not named buttons or axes.
        case K::PointerMoveBy:
        // Returning nothing makes BeforeFrame skip the event.
        case K::ButtonPress:
        case K::ButtonRelease:
        case K::AxisSet:
        case K::AxisClear:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kosmara::app
