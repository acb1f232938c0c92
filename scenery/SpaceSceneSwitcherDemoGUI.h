// The demonstration scene's panel: F1, F2 and two buttons switch between "SpaceScene1" and
// "SpaceScene2", a button cycles the main camera's follow mode, and three toggles show or hide the
// dust, fog and asteroid objects. Without a CameraFollow on the main camera the mode button is left out;
// a toggle whose target is unset only changes its own state.
#pragma once

#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class SpaceSceneSwitcherDemoGUI : public engine::Behaviour {
    KOSMARA_COMPONENT(SpaceSceneSwitcherDemoGUI, engine::Behaviour)

    engine::Ref<engine::Transform> spaceParticles;  // the dust object
    engine::Ref<engine::Transform> spaceFog;
    engine::Ref<engine::Transform> spaceAsteroids;  // the asteroid field's object

    void Fields(engine::FieldVisitor& f) override;

protected:
    // F1 and F2, both checked every frame.
    void OnUpdate() override;
    void OnGui() override;

private:
    // Stores the toggle's result; applies it to the target when it differs from the state last applied.
    void ApplyToggle(bool shown, bool& old, const engine::Ref<engine::Transform>& target);

    bool _spaceParticles = true;
    bool _oldSpaceParticles = true;
    bool _spaceFog = true;
    bool _oldSpaceFog = true;
    bool _spaceAsteroids = true;
    bool _oldSpaceAsteroids = true;
};

}  // namespace Vantrel::Kosmara
