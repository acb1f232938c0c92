// Cockpit indicator: crosshair and target markers projected through the main camera.
#include "kit/CockpitIndicator.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/Texture2D.h"
#include "kit/TargetIndex.h"
#include "kit/ViewSwitcher.h"

namespace {

// Draws the crosshair and target markers in a single repaint pass: a camera is picked, world
// points are projected to screen pixels, and points that fail the visibility test are dropped. The
// crosshair and the markers share one projection and one test, so they agree on the same view.
// Distances are measured from the craft, not from the camera. The two text styles are built on
// first use and shared by all indicators.
engine::GuiStyle CentredStyle(int fontSize) {
    engine::GuiStyle s;
    s.alignment = engine::TextAnchor::MiddleCenter;
    s.fontSize = fontSize;
    return s;
}

}  // namespace

void CockpitIndicator::OnGui() {
    engine::World& w = world();
    engine::Gui& gui = w.gui();
    if (!gui.Drawing()) return;  // draws only
    engine::Camera* cam = engine::Camera::main(w);
    // A cockpit view is usually not tagged as the main camera; draw through whatever the player sees.
    if (!cam)
        if (ViewSwitcher* views = w.FindFirst<ViewSwitcher>()) cam = views->ActiveCamera();
    if (!cam) return;
    const float width = static_cast<float>(w.screen().width);
    const float height = static_cast<float>(w.screen().height);
    const float k = gui.scale();  // projected points are screen pixels; the GUI draws in its own units
    static const engine::GuiStyle crossStyle = CentredStyle(0);
    static const engine::GuiStyle distanceStyle = CentredStyle(14);

    // In front of the camera and inside the screen (points beside the camera project far outside).
    auto onScreen = [&](const engine::Vector3& p) {
        return p.z > 0 && p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
    };

    // The camera's pose and view are taken once for the whole pass.
    const engine::CameraProjection projection(*cam);
    const engine::Transform& own = transform();
    const engine::Vector3 ownPosition = own.position();
    const engine::Vector3 aim = projection.WorldToScreenPoint(ownPosition + own.forward() * AimDistance);
    if (onScreen(aim)) {
        const float h = CrosshairSize * 0.5f;
        const engine::Rect r{aim.x / k - h, aim.y / k - h, CrosshairSize, CrosshairSize};
        if (Crosshair)
            gui.DrawTexture(r, Crosshair.get());
        else
            gui.Label(r, "+", crossStyle);
    }

    const float half = MarkerSize * 0.5f;
    labels_.Clear();
    const float maxSqr = MaxDistance * MaxDistance;
    TargetIndex& targets = TargetIndex::Of(w);
    for (const std::string& tag : TargetTags)
        targets.ForEachWithin(
            tag, ownPosition, MaxDistance, [&](engine::SceneObject& o, const engine::Vector3& pos) {
                if (o.transform().IsChildOf(own)) return;
                const float sqr = (pos - ownPosition).SqrMagnitude();
                if (sqr > maxSqr) return;
                engine::Vector3 p = projection.WorldToScreenPoint(pos);
                if (!onScreen(p)) return;
                p.x /= k;
                p.y /= k;
                const engine::Rect r{p.x - half, p.y - half, MarkerSize, MarkerSize};
                if (TargetMarker)
                    gui.DrawTexture(r, TargetMarker.get());
                else
                    gui.Box(r, "");
                engine::Rect label;
                // Five digits of the 14-pixel font fit in 44 x 18 pixels.
                if (ShowDistance && labels_.Place({p.x - 22, p.y + half, 44, 18}, label))
                    gui.Label(label, std::to_string(static_cast<int>(std::sqrt(sqr))), distanceStyle);
            });
}

void CockpitIndicator::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("CockpitCameras", CockpitCameras, "Cockpit cameras the player's view switcher gains, after its own");
    f("TargetTags", TargetTags, "Tags of the objects marked on screen");
    f("Crosshair", Crosshair, "Crosshair image; unset: a \"+\"");
    f("CrosshairSize", CrosshairSize, "Crosshair size, pixels");
    f("AimDistance", AimDistance, "The crosshair sits where the nose points at this distance, m");
    f("TargetMarker", TargetMarker, "Image drawn over each target; unset: a box");
    f("MarkerSize", MarkerSize, "Target marker size, pixels");
    f("MaxDistance", MaxDistance, "Targets farther than this are not marked, m");
    f("ShowDistance", ShowDistance, "Writes each marked target's distance under it");
}
