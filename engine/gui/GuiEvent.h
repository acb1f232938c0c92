// GuiEvent: what the current GUI pass is about (layout, one input event, or repaint).
#pragma once

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class GuiEventType {
    None,         // outside the GUI passes
    Layout,       // first pass of a frame: controls make themselves known
    PointerDown,  // a pointer button went down
    PointerUp,    // a pointer button went up
    KeyDown,      // a key went down
    Repaint,      // last pass: draw; the draw list is recorded
};

struct GuiEvent {
    GuiEventType type = GuiEventType::None;
    Vector2 mousePosition;  // where the pointer is (for pointer events: where it was at the event)
    int button = 0;         // pointer events
    Key key = Key::None;    // key events
};

}  // namespace engine
