// Space scene switcher: start-up, switching by index and by name, and the class-wide state.
#include "scenery/SpaceSceneSwitcher.h"

#include <algorithm>

namespace Vantrel::Kosmara {

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

// Both Switch overloads work from this shared state alone, not from the fields of one switcher.
SpaceSceneSwitcher::Mode SpaceSceneSwitcher::staticMode = SpaceSceneSwitcher::Mode::LOAD_ALL_AT_STARTUP;
std::vector<Ref<SceneObject>> SpaceSceneSwitcher::staticSpaceScenes;
std::vector<std::pair<std::string, Ref<SceneObject>>> SpaceSceneSwitcher::hSpaceScenes;
Ref<SceneObject> SpaceSceneSwitcher::currentSpaceScene;

// Drops the references but destroys no scene object. The template list is then empty, so the next
// switcher to start with scenes of its own fills it again.
void SpaceSceneSwitcher::ResetClassState() {
    staticMode = Mode::LOAD_ALL_AT_STARTUP;
    staticSpaceScenes.clear();
    hSpaceScenes.clear();
    currentSpaceScene = nullptr;
}

// An empty reference is passed over, so a list entry whose instance is gone does not stop the loop
// in Switch.
void SpaceSceneSwitcher::SetActive(const Ref<SceneObject>& _gameObject, bool _bool) {
    if (SceneObject* o = _gameObject.get()) o->SetActive(_bool);
}

void SpaceSceneSwitcher::OnEnable() {
    // Start-up runs once per switcher; enabling it again neither loads the scenes anew nor returns
    // to the first one.
    if (_started) return;
    _started = true;
    engine::World& w = world();
    // The mode is class-wide, so the switcher that started last decides it for all.
    staticMode = mode;
    if (spaceScenes.empty()) {
        w.log().Error(
            "No Space Scene Prefabs configured for the Space Scene array. Populate array in the inspector "
            "with "
            "Space Scene prefabs from the Project window. Note! You have to create Prefabs(!) of the space "
            "scenes "
            "- you cannot assign Ostro Scenes to the array.");
    } else if (staticSpaceScenes.empty()) {
        // A list already present is kept, so the first switcher with scenes decides what the
        // indices given to Switch refer to.
        staticSpaceScenes = spaceScenes;
    }
    if (staticMode == Mode::LOAD_ALL_AT_STARTUP) {
        hSpaceScenes.clear();
        for (const Ref<SceneObject>& scene : spaceScenes) {
            // Each instance is made at the origin and hidden only after its name has passed the
            // check below.
            SceneObject* instance = w.Instantiate(scene.get(), Vector3(0, 0, 0), Quaternion::identity());
            if (!instance) continue;  // an empty entry: the instantiation error is in the log
            // The template's name is the key, because Switch compares against template names.
            const std::string& name = scene->name();
            for (const auto& entry : hSpaceScenes) {
                if (entry.first != name) continue;
                // Two templates with one name: start-up stops here; this instance stays shown.
                w.log().Error(
                    "SpaceSceneSwitcher on '" + object().name() + "': a space scene named '" + name +
                    "' is already loaded; give every space scene prefab its own name. Start-up stops "
                    "here and no scene is switched.");
                // With templates named A, B, A, the first two are listed and hidden, while the
                // third never enters the list. As _started is already set, enabling the switcher
                // again does not retry.
                return;
            }
            hSpaceScenes.emplace_back(name, Ref<SceneObject>(instance));
            SetActive(Ref<SceneObject>(instance), false);
        }
    }
    // The cast keeps the comparison signed. With three scenes, 3 becomes 0 with a warning, while
    // -1 passes this test and ends in the range error of Switch. An empty array also gets the
    // warning, and Switch then returns at once.
    if (sceneIndexLoadFirst >= static_cast<int32_t>(spaceScenes.size())) {
        w.log().Warning(
            "Scene Index Load First value is greater than the number of Space Scene prefabs in the array. "
            "Loading "
            "scene with index 0 instead.");
        sceneIndexLoadFirst = 0;
    }
    Switch(w, sceneIndexLoadFirst);
}

// The index only serves to find a name, and the overload below does the switching. Should two
// templates share a name, either index therefore leads to the same search.
void SpaceSceneSwitcher::Switch(engine::World& world, int _arrayIndex) {
    if (staticSpaceScenes.empty()) return;
    const int count = static_cast<int>(staticSpaceScenes.size());
    if (_arrayIndex < 0 || _arrayIndex >= count) {
        world.log().Error("SpaceSceneSwitcher.Switch(" + std::to_string(_arrayIndex) +
                          "): the index is out of range; there are " + std::to_string(count) +
                          " space scenes (0 to " + std::to_string(count - 1) + ").");
        return;
    }
    SceneObject* scene = staticSpaceScenes[static_cast<size_t>(_arrayIndex)].get();
    if (!scene) return;  // a template that no longer exists has no name to switch to
    Switch(world, scene->name());
}

void SpaceSceneSwitcher::Switch(engine::World& world, const std::string& _sceneName) {
    for (const Ref<SceneObject>& entry : staticSpaceScenes) {
        SceneObject* scene = entry.get();
        if (!scene || scene->name() != _sceneName) continue;
        if (staticMode == Mode::LOAD_ON_DEMAND) {
            // The old scene goes before the new one is made, so asking for the scene already shown
            // replaces it with a fresh copy. Only this mode uses currentSpaceScene.
            if (SceneObject* shown = currentSpaceScene.get()) world.Destroy(shown);
            currentSpaceScene = world.Instantiate(scene, Vector3(0, 0, 0), Quaternion::identity());
            return;
        }
        // Checked before anything is hidden: a name that has a template but no loaded instance
        // leaves the present scene showing and ends at the warning.
        const bool loaded = std::any_of(hSpaceScenes.begin(), hSpaceScenes.end(),
                                        [&](const auto& e) { return e.first == _sceneName; });
        if (loaded) {
            // One pass shows the match and hides the rest. Start-up lets no name in twice, so a
            // single entry matches.
            for (const auto& [name, instance] : hSpaceScenes)
                SetActive(instance, name == _sceneName);
            return;
        }
    }
    // Reached when no template has the name or, with scenes loaded at start-up, when no instance
    // is listed under it. What is shown stays unchanged.
    world.log().Warning(
        "Tried to switch to a space scene named " + _sceneName +
        " but the scene was not found. Ensure that you configured the array on the "
        "SpaceSceneSwitcher prefab correctly and that you typed the name of the space scene prefab "
        "correctly (case sensitive) for the Switch function call");
}

void SpaceSceneSwitcher::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("mode", mode, "LOAD_ALL_AT_STARTUP makes every scene at once; LOAD_ON_DEMAND one per switch");
    f("spaceScenes", spaceScenes, "The space-scene templates");
    f("sceneIndexLoadFirst", sceneIndexLoadFirst, "Index of the scene shown at start-up; out of the list: 0");
}

}  // namespace Vantrel::Kosmara
