// UiCanvas: the space UI controls are authored in. Their rects are pixels of a 1920 x 1080 reference
// screen; on a screen of another size the canvas is scaled uniformly to fit and centred, so a menu
// keeps its layout and stays whole at any window size or aspect (bars on the long side). At the
// reference size the mapping is the identity.
#pragma once
#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

struct UiCanvas {
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    float scale = 1;
    Vector2 offset;  // screen pixels of the canvas's top-left corner

    static UiCanvas For(const Screen& screen) {
        UiCanvas c;
        const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        if (!(w > 0 && h > 0)) return c;  // no screen yet: leave the rects as authored
        c.scale = std::min(w / kReferenceWidth, h / kReferenceHeight);
        c.offset = Vector2((w - kReferenceWidth * c.scale) * 0.5f, (h - kReferenceHeight * c.scale) * 0.5f);
        return c;
    }

    Rect ToScreen(const Rect& r) const {
        return {offset.x + r.x * scale, offset.y + r.y * scale, r.width * scale, r.height * scale};
    }
    Vector2 ToCanvas(const Vector2& screenPoint) const {
        return {(screenPoint.x - offset.x) / scale, (screenPoint.y - offset.y) / scale};
    }
};

}  // namespace engine
