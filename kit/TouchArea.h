// A screen region for touch controls: its rectangle and a slide value that starts at the centre.
//
// A plain value, not a component: controls build them from screen rectangles and keep them in fields.
#pragma once
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class TouchArea {
public:
    TouchArea() = default;
    explicit TouchArea(const engine::Rect& rect) : rect_(rect), slideValue_(rect.center()) {}

    const engine::Rect& rect() const { return rect_; }
    // The last touch position that slid over the area; the centre until one does.
    const engine::Vector2& slideValue() const { return slideValue_; }
    bool Contains(const engine::Vector2& screenPoint) const { return rect_.Contains(screenPoint); }
    // Moves the slide value to a touch inside the area; a touch outside changes nothing.
    bool Slide(const engine::Vector2& screenPoint) {
        if (!Contains(screenPoint)) return false;
        slideValue_ = screenPoint;
        return true;
    }

private:
    engine::Rect rect_;
    engine::Vector2 slideValue_;
};
