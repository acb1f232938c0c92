// Demo panel: scene keys and buttons, the follow camera's mode button, the three visibility toggles.
#include "scenery/SpaceSceneSwitcherDemoGUI.h"

#include <string>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "scenery/CameraFollow.h"
#include "scenery/SpaceSceneSwitcher.h"

namespace Vantrel::Kosmara {

using engine::Rect;

// Switches go by template name through the class-wide operation, so the panel needs no reference
// to a switcher. The two checks are independent: with both keys pressed in one frame, the F2
// switch runs last.
void SpaceSceneSwitcherDemoGUI::OnUpdate() {
    engine::Input& input = world().input();
    if (input.GetKeyDown(engine::Key::F1)) SpaceSceneSwitcher::Switch(world(), std::string("SpaceScene1"));
    if (input.GetKeyDown(engine::Key::F2)) SpaceSceneSwitcher::Switch(world(), std::string("SpaceScene2"));
}

// Acts only on a change. Both flags start true, so the targets keep their initial state until the
// first click.
void SpaceSceneSwitcherDemoGUI::ApplyToggle(bool shown, bool& old,
                                            const engine::Ref<engine::Transform>& target) {
    if (shown == old) return;
    engine::Transform* t = target.get();
    // An unset target becomes a null reference, which SetActive ignores.
    SpaceSceneSwitcher::SetActive(t ? engine::Ref<engine::SceneObject>(t->object()) : nullptr, shown);
    // Recorded even without a target, otherwise the same change would be applied again on the next
    // pass.
    old = shown;
}

// Rows have fixed positions 30 units apart, each 25 high, so the row at 70 stays blank when there
// is no mode button.
void SpaceSceneSwitcherDemoGUI::OnGui() {
    engine::World& w = world();
    engine::Gui& gui = w.gui();
    if (gui.Button(Rect(10, 10, 180, 25), "Switch to Scene 1 (F1)"))
        SpaceSceneSwitcher::Switch(w, std::string("SpaceScene1"));
    if (gui.Button(Rect(10, 40, 180, 25), "Switch to Scene 2 (F2)"))
        SpaceSceneSwitcher::Switch(w, std::string("SpaceScene2"));

    engine::Camera* main = engine::Camera::main(w);
    if (CameraFollow* follow = main ? main->GetComponent<CameraFollow>() : nullptr) {
        // Read before the click is handled, so the label shows the mode in force until then; a
        // value without a name gives just "Camera ".
        const std::string* mode = engine::EnumNames<CameraFollow::FollowMode>::Info().NameOf(
            static_cast<int64_t>(follow->followMode));
        if (gui.Button(Rect(10, 70, 180, 25), "Camera " + (mode ? *mode : std::string()))) {
            // Any mode other than CHASE leads back to CHASE.
            follow->followMode = follow->followMode == CameraFollow::FollowMode::CHASE
                                     ? CameraFollow::FollowMode::SPECTATOR
                                     : CameraFollow::FollowMode::CHASE;
        }
    }

    // The new state must be stored before ApplyToggle compares it with the old one.
    _spaceParticles = gui.Toggle(Rect(10, 100, 180, 25), _spaceParticles, "Space Particles");
    ApplyToggle(_spaceParticles, _oldSpaceParticles, spaceParticles);
    _spaceFog = gui.Toggle(Rect(10, 130, 180, 25), _spaceFog, "Space Fog");
    ApplyToggle(_spaceFog, _oldSpaceFog, spaceFog);
    _spaceAsteroids = gui.Toggle(Rect(10, 160, 180, 25), _spaceAsteroids, "Space Asteroids");
    ApplyToggle(_spaceAsteroids, _oldSpaceAsteroids, spaceAsteroids);
}

void SpaceSceneSwitcherDemoGUI::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("spaceParticles", spaceParticles, "Dust object switched by the \"Space Particles\" toggle");
    f("spaceFog", spaceFog, "Fog object switched by the \"Space Fog\" toggle");
    f("spaceAsteroids", spaceAsteroids, "Asteroid field object switched by the \"Space Asteroids\" toggle");
}

}  // namespace Vantrel::Kosmara
