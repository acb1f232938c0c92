// The craft's radar: in the GUI's repaint pass a circle and one blip per object with a listed tag within
// range, placed relative to the craft's heading (ahead is up, the craft's right is right).
//
// Only the heading (rotation about the world's up axis) turns the picture; the craft's pitch and bank
// do not. Blips are scaled so that Range world units reach the circle's edge. The craft's own
// hierarchy never shows; it is the marker at the centre (PlayerMarker, pointing ahead). An object with
// a RadarBlip shows with its own image and size, so kinds (fighter, carrier, missile) differ. Without
// textures the circle and blips are drawn as GUI boxes, so the radar still shows in a headless run.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Texture2D;
}

class Radar : public engine::Behaviour {
    KOSMARA_COMPONENT(Radar, engine::Behaviour)

    std::vector<std::string> TargetTags{"Enemy"};
    float Range = 1000;  // world units shown to the edge of the circle
    // Centre of the circle in GUI pixels; a negative x counts from the right edge, a negative y from
    // the bottom.
    engine::Vector2 Center{-130, 130};
    float Radius = 100;  // pixels
    float BlipSize = 8;  // pixels
    engine::Ref<engine::Texture2D> Background;
    engine::Ref<engine::Texture2D> Blip;
    engine::Ref<engine::Texture2D> PlayerMarker;
    float PlayerMarkerSize = 16;  // pixels

    // The circle's rectangle on the current screen.
    engine::Rect CircleRect() const;
    // Where a world position shows on the radar (its centre), and whether it is within range.
    bool BlipPosition(const engine::Vector3& worldPos, engine::Vector2& screen) const;

protected:
    void OnGui() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    // What placing a blip needs, taken once per pass: the craft's position, the turn by its heading and
    // the circle's centre and scale.
    struct Projection {
        engine::Vector3 origin;
        engine::Vector2 centre;
        float cos, sin, scale, rangeSqr;
        bool inUse;  // false while Range is not positive
        bool Place(const engine::Vector3& worldPos, engine::Vector2& screen) const;
    };
    Projection TakeProjection() const;
    engine::Vector2 ScreenCenter() const;
};
