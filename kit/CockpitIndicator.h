// The craft's cockpit display: its cockpit cameras, and in the GUI's repaint pass a crosshair where the
// craft's nose points (when that is on screen) and a marker on every object with a target tag in front of the
// main camera.
//
// The cockpit-camera list is ordered and may hold empty entries; the player's craft registers the set
// ones with the scene's view switcher. Markers show objects within MaxDistance of the craft that lie
// in front of the main camera and inside the screen, with their distance beneath when ShowDistance is
// on. The craft's own hierarchy is never marked. While no main camera is enabled (the view switcher
// shows an untagged cockpit camera) the view switcher's active camera is used; with neither, nothing
// is drawn. Distance labels never overlap: where targets crowd, a label moves a step down or up, or
// is left out (LabelLayout). Without textures the crosshair is a "+" label and markers are GUI boxes, so a
// headless run still shows them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "kit/LabelLayout.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

class CockpitIndicator : public engine::Behaviour {
    KOSMARA_COMPONENT(CockpitIndicator, engine::Behaviour)

    std::vector<engine::Ref<engine::Camera>> CockpitCameras;
    std::vector<std::string> TargetTags{"Enemy"};
    engine::Ref<engine::Texture2D> Crosshair;
    float CrosshairSize = 64;  // pixels
    float AimDistance = 500;   // the crosshair sits where the nose points at this distance
    engine::Ref<engine::Texture2D> TargetMarker;
    float MarkerSize = 32;     // pixels
    float MaxDistance = 5000;  // world units
    bool ShowDistance = true;

protected:
    void OnGui() override;

public:
    void Fields(engine::FieldVisitor& f) override;
    // The distance labels of the last repaint pass, where they were drawn.
    const LabelLayout& labels() const { return labels_; }

private:
    LabelLayout labels_;
};
