// Radar: blips of tagged objects around the craft, turned with its heading.
#include "kit/Radar.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture2D.h"
#include "kit/RadarBlip.h"
#include "kit/TargetIndex.h"

// Draws a round map with the craft at its centre and its heading pointing up. OnGui takes one
// Projection per pass, which holds the craft's position, heading and scale, and places every
// object that TargetIndex reports through it. BlipPosition uses the same projection, so its answer
// agrees with the drawn blips.
engine::Vector2 Radar::ScreenCenter() const {
    // In the GUI's units: a centre given from the right or bottom edge stays that far from it.
    const engine::Gui& gui = world().gui();
    // With a GUI 800 wide, a Center.x of -100 gives 700, while 100 stays 100.
    return {Center.x < 0 ? gui.width() + Center.x : Center.x,
            Center.y < 0 ? gui.height() + Center.y : Center.y};
}

engine::Rect Radar::CircleRect() const {
    const engine::Vector2 c = ScreenCenter();
    return {c.x - Radius, c.y - Radius, Radius * 2, Radius * 2};
}

Radar::Projection Radar::TakeProjection() const {
    const engine::Transform& t = transform();
    // Turn offsets by the inverse of the craft's heading only.
    const engine::Vector3 f = t.forward();
    // Only the horizontal part of the forward axis counts, so pitch does not tilt the map. Facing
    // +z gives 0, facing +x a quarter turn.
    const float yaw = std::atan2(f.x, f.z);
    // With Radius 100 and Range 2000, an object 1000 away on the level lands 50 pixels from the
    // centre. When Range is not positive, Place rejects every point and the quotient goes unused.
    return {t.position(),   ScreenCenter(), std::cos(yaw), std::sin(yaw),
            Radius / Range, Range * Range,  Range > 0};
}

bool Radar::Projection::Place(const engine::Vector3& worldPos, engine::Vector2& screen) const {
    const engine::Vector3 offset = worldPos - origin;
    // Height counts toward the distance here but not toward the place below: an object straight
    // overhead within range sits at the centre.
    if (!inUse || offset.SqrMagnitude() > rangeSqr) return false;
    const float right = cos * offset.x - sin * offset.z;
    // Facing +x, with cos 0 and sin 1, an object 100 along +x gets right 0 and ahead 100, so it
    // shows straight up.
    const float ahead = sin * offset.x + cos * offset.z;
    // Screen y grows downward, hence the minus for what lies ahead.
    screen = {centre.x + right * scale, centre.y - ahead * scale};
    return true;
}

bool Radar::BlipPosition(const engine::Vector3& worldPos, engine::Vector2& screen) const {
    return TakeProjection().Place(worldPos, screen);
}

void Radar::OnGui() {
    engine::World& w = world();
    engine::Gui& gui = w.gui();
    if (!gui.Drawing()) return;  // draws only
    const engine::Rect circle = CircleRect();
    if (Background)
        gui.DrawTexture(circle, Background.get());
    else
        gui.Box(circle, "");
    const engine::Transform& own = transform();
    // Taken once, so all blips of a pass share the same pose.
    const Projection projection = TakeProjection();
    {
        const engine::Vector2 c = ScreenCenter();
        const float h = PlayerMarkerSize * 0.5f;
        const engine::Rect r{c.x - h, c.y - h, PlayerMarkerSize, PlayerMarkerSize};
        if (PlayerMarker)
            gui.DrawTexture(r, PlayerMarker.get());
        else
            gui.Box(r, "");
    }
    TargetIndex& targets = TargetIndex::Of(w);
    for (const std::string& tag : TargetTags)
        targets.ForEachWithin(
            tag, projection.origin, Range, [&](engine::SceneObject& o, const engine::Vector3& at) {
                // Tagged parts of the craft itself would otherwise crowd the centre.
                if (o.transform().IsChildOf(own)) return;
                engine::Vector2 p;
                if (!projection.Place(at, p)) return;
                const RadarBlip* kind = o.GetComponent<RadarBlip>();
                const float size = kind ? kind->Size : BlipSize;
                // Size and image fall back separately: a RadarBlip without an image still sets the
                // size, and the radar's own image is used.
                const engine::Texture2D* image = kind && kind->Blip ? kind->Blip.get() : Blip.get();
                const engine::Rect r{p.x - size * 0.5f, p.y - size * 0.5f, size, size};
                if (image)
                    gui.DrawTexture(r, image);
                else
                    gui.Box(r, "");
            });
}

void Radar::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TargetTags", TargetTags, "Tags of the objects shown as blips");
    f("Range", Range, "Distance shown at the edge of the circle, m");
    f("Center", Center, "Circle centre, GUI pixels; negative x from the right edge, y from the bottom");
    f("Radius", Radius, "Circle radius, pixels");
    f("BlipSize", BlipSize, "Blip size, pixels, unless the object's RadarBlip says otherwise");
    f("Background", Background, "Image of the circle; unset: a box");
    f("Blip", Blip, "Blip image, unless the object's RadarBlip has one; unset: a box");
    f("PlayerMarker", PlayerMarker, "Image at the centre for the craft itself; unset: a box");
    f("PlayerMarkerSize", PlayerMarkerSize, "Size of the centre marker, pixels");
}
