// Radar: blips of tagged objects around the craft, turned with its heading.
#include "kit/Radar.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/render/Texture2D.h"

engine::Vector2 Radar::ScreenCenter() const {
    const engine::Screen& s = world().screen();
    return {Center.x < 0 ? static_cast<float>(s.width) + Center.x : Center.x,
            Center.y < 0 ? static_cast<float>(s.height) + Center.y : Center.y};
}

engine::Rect Radar::CircleRect() const {
    const engine::Vector2 c = ScreenCenter();
    return {c.x - Radius, c.y - Radius, Radius * 2, Radius * 2};
}

bool Radar::BlipPosition(const engine::Vector3& worldPos, engine::Vector2& screen) const {
    const engine::Transform& t = transform();
    const engine::Vector3 offset = worldPos - t.position();
    if (Range <= 0 || offset.SqrMagnitude() > Range * Range) return false;
    // Turn the offset by the inverse of the craft's heading only.
    const engine::Vector3 f = t.forward();
    const float yaw = std::atan2(f.x, f.z);
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float right = c * offset.x - s * offset.z;
    const float ahead = s * offset.x + c * offset.z;
    const engine::Vector2 centre = ScreenCenter();
    const float scale = Radius / Range;
    screen = {centre.x + right * scale, centre.y - ahead * scale};
    return true;
}

void Radar::OnGui() {
    engine::World& w = world();
    engine::Gui& gui = w.gui();
    if (gui.Event() != engine::GuiEventType::Repaint) return;
    const engine::Rect circle = CircleRect();
    if (Background)
        gui.DrawTexture(circle, Background.get());
    else
        gui.Box(circle, "");
    const engine::Transform& own = transform();
    const float half = BlipSize * 0.5f;
    for (const std::string& tag : TargetTags)
        w.ForEachWithTag(tag, [&](engine::SceneObject& o) {
            if (o.transform().IsChildOf(own)) return;
            engine::Vector2 p;
            if (!BlipPosition(o.transform().position(), p)) return;
            const engine::Rect r{p.x - half, p.y - half, BlipSize, BlipSize};
            if (Blip)
                gui.DrawTexture(r, Blip.get());
            else
                gui.Box(r, "");
        });
}

void Radar::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TargetTags", TargetTags);
    f("Range", Range);
    f("Center", Center);
    f("Radius", Radius);
    f("BlipSize", BlipSize);
    f("Background", Background);
    f("Blip", Blip);
}
