// Shows one space scene (a backdrop template placed at the world origin) at a time: either every
// template is instantiated at start-up and one is active (LOAD_ALL_AT_STARTUP), or each switch destroys
// the shown instance and makes a new one (LOAD_ON_DEMAND).
//
// The switch operations and their lists are class-wide: any code switches by index or template name,
// and the lists outlive scene loads. The first switcher that starts with templates fills the class-wide
// list for the whole process; Switch(int) indexes that list, not a later switcher's array. The class
// has no global world, so the class-wide operations take the world to work in. ResetClassState empties
// the class-wide state; it is registered with the type, so the runner and the test fixture call it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class SpaceSceneSwitcher : public engine::Behaviour {
    KOSMARA_COMPONENT(SpaceSceneSwitcher, engine::Behaviour)

    enum class Mode : int32_t { LOAD_ALL_AT_STARTUP = 0, LOAD_ON_DEMAND = 1 };

    Mode mode = Mode::LOAD_ON_DEMAND;
    std::vector<engine::Ref<engine::SceneObject>> spaceScenes;  // the space-scene templates
    int32_t sceneIndexLoadFirst = 0;                            // shown at start-up; not negative

    // ---- Class-wide state
    // The mode of the switcher that started last.
    static Mode staticMode;
    // The templates the switch operations search, in the array order of the first switcher that filled it.
    static std::vector<engine::Ref<engine::SceneObject>> staticSpaceScenes;
    // Template name to instance, made at start-up in LOAD_ALL_AT_STARTUP, in insertion order.
    static std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> hSpaceScenes;
    // The instance made by the last on-demand switch.
    static engine::Ref<engine::SceneObject> currentSpaceScene;
    static void ResetClassState();

    // Shows the scene at that index of the class-wide list.
    static void Switch(engine::World& world, int _arrayIndex);
    // Shows the scene whose template has that name (exact, case-sensitive).
    static void Switch(engine::World& world, const std::string& _sceneName);
    // Sets the object's active state; a missing or destroyed object is ignored.
    static void SetActive(const engine::Ref<engine::SceneObject>& _gameObject, bool _bool);

    // The same switches in this switcher's world, for content bindings and messages.
    void Switch(int _arrayIndex) { Switch(world(), _arrayIndex); }
    void Switch(const std::string& _sceneName) { Switch(world(), _sceneName); }

    void Fields(engine::FieldVisitor& f) override;

protected:
    // Start-up, once, when first enabled: the class-wide list, the instances, the first scene.
    void OnEnable() override;

private:
    bool _started = false;
};

}  // namespace Vantrel::Kosmara

KOSMARA_ENUM(Vantrel::Kosmara::SpaceSceneSwitcher::Mode,
             {"LOAD_ALL_AT_STARTUP", Vantrel::Kosmara::SpaceSceneSwitcher::Mode::LOAD_ALL_AT_STARTUP},
             {"LOAD_ON_DEMAND", Vantrel::Kosmara::SpaceSceneSwitcher::Mode::LOAD_ON_DEMAND})
