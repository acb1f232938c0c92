// Gathers each scene's component types and on-screen controls from its files and compares the
// bindings with what those components read.
#include "app/BindingsCheck.h"

#include <functional>
#include <map>
#include <set>

#include "engine/core/TextFile.h"
#include "engine/data/JsonText.h"
#include "engine/input/InputConfig.h"
#include "packages/joystick/ControlBindings.h"

namespace kosmara::app {

namespace {

namespace fs = std::filesystem;
using engine::ContentError;
using engine::Json;

// What a component type reads of the input service. Named axes and buttons are turned into their
// keys and pointer buttons through content/settings/input.json.
struct Reads {
    // The names must be spelled the way engine::KeyName spells them, because Run matches them as
    // text against the names of the bound keys. A different spelling would simply never match.
    std::vector<std::string> keys, axes, buttons;
    std::vector<int> mouse;
    // An entry that sets this must set keyDefault too: Walk builds a string from the default
    // whenever a component leaves the field out or gives it a value that is not a string.
    const char* keyField = nullptr;  // a key field whose authored value (or default) is read too
    const char* keyDefault = nullptr;
};

// Entries fill Reads by position: keys, axes, buttons, mouse buttons, then the key field and its
// default. TurretLookAt's {{}, {}, {}, {0}} therefore reads mouse button 0 and nothing else. A
// type without an entry counts as reading nothing, so a component that starts reading input needs
// a row here.
const std::map<std::string, Reads>& InputReads() {
    static const std::map<std::string, Reads> table = {
        {"GameUI", {{"Escape"}, {}, {}, {}}},
        {"ViewSwitcher", {{}, {}, {}, {}, "SwitchKey", "C"}},
        {"Vantrel.Kosmara.SpaceSceneSwitcherDemoGUI", {{"F1", "F2"}, {}, {}, {}}},
        {"Vantrel.Kosmara.Spaceship",
         {{"Space", "RightShift"}, {"Horizontal", "Vertical"}, {"Fire1", "Fire2"}, {}}},
        {"Vantrel.Kosmara.CameraFollow",
         {{}, {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}, {}, {}, "freezeKey", "None"}},
        {"Halvern_Example_Keys_01", {{"G", "B", "H"}, {}, {}, {}}},
        {"Halvern_Joystick_01",
         {{"Z", "S", "Q", "D", "LeftShift", "LeftControl"}, {"Horizontal", "Vertical"}, {}, {}}},
        {"Corvane_Example_Keys_01", {{"F", "C", "G", "R"}, {}, {}, {}}},
        {"RoverControler_A", {{"Space"}, {"Horizontal", "Vertical"}, {}, {}}},
        {"RoverWheelDrive", {{}, {"Horizontal", "Vertical"}, {}, {}}},
        {"RoverPilotHead", {{}, {"Mouse X", "Mouse Y"}, {}, {}}},
        {"MouseLook", {{"W", "A", "S", "D"}, {"Mouse X", "Mouse Y"}, {}, {}}},
        {"TurretLookAt", {{}, {}, {}, {0}}},
        {"LaserShoot", {{}, {}, {}, {0}}},
        {"Crate_Open_Close", {{}, {}, {}, {0}}},
        {"Container_Example_Keys_01", {{}, {}, {}, {0}}},
        {"BrightmothTest", {{}, {}, {}, {0}}},
        {"PhysicAddForce", {{}, {}, {}, {0, 1, 2}}},
    };
    return table;
}

// Everything a scene's files hold: component types (with the key-field values they author) and the
// object names of on-screen controls.
struct SceneContents {
    std::set<std::string> types;
    std::set<std::string> readKeys;  // authored key fields of listed types
    std::set<std::string> controls;
    bool gameScene = false;
};

// Returns false both for a file that cannot be read and for one that does not parse. The parse
// error is dropped with the local e, so callers just treat the file as having no contents.
bool ReadJson(const fs::path& path, Json& out) {
    engine::TextFile::Result r = engine::TextFile::Read(path.string(), 16u << 20);
    if (!r.ok()) return false;
    engine::ContentError e;
    return engine::JsonText::Parse(r.text, path.string(), out, e);
}

void Walk(const fs::path& root, const Json& j, SceneContents& into, std::set<std::string>& seen, int depth);

void WalkTemplate(const fs::path& root, const std::string& name, SceneContents& into,
                  std::set<std::string>& seen, int depth) {
    // The set ends cycles: if A places B and B places A, the second visit to A stops here. It also
    // expands a template once per scene however often it is placed, which loses nothing because
    // SceneContents holds sets. The depth limit bounds long chains of different templates.
    if (depth > 32 || !seen.insert(name).second) return;
    Json doc;
    if (ReadJson(root / "resources" / (name + ".json"), doc)) Walk(root, doc, into, seen, depth + 1);
}

// Visits every object at any nesting, so children need no special handling. The depth passes
// through unchanged, since it counts templates within templates and not JSON levels; only
// WalkTemplate raises it.
void Walk(const fs::path& root, const Json& j, SceneContents& into, std::set<std::string>& seen, int depth) {
    if (j.is_array()) {
        for (const Json& e : j)
            Walk(root, e, into, seen, depth);
        return;
    }
    if (!j.is_object()) return;
    if (auto it = j.find("instance"); it != j.end() && it->is_string())
        WalkTemplate(root, it->get<std::string>(), into, seen, depth);
    if (auto it = j.find("template"); it != j.end() && it->is_string())
        WalkTemplate(root, it->get<std::string>(), into, seen, depth);
    if (auto comps = j.find("components"); comps != j.end() && comps->is_array()) {
        for (const Json& c : *comps) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            into.types.insert(type);
            // The control takes the name of the object that holds the component, not a field of
            // the component itself. That is the name a binding's control is compared with at the
            // end of Run.
            if (type == "TouchJoystick" || type == "TouchButton")
                if (auto n = j.find("name"); n != j.end() && n->is_string())
                    into.controls.insert(n->get<std::string>());
            if (type == "LoadGameSceneWithPrefab") into.gameScene = true;
            auto reads = InputReads().find(type);
            // A ViewSwitcher that authors SwitchKey "V" adds "V"; one without the field adds its
            // default "C".
            if (reads != InputReads().end() && reads->second.keyField) {
                auto f = c.find(reads->second.keyField);
                into.readKeys.insert(f != c.end() && f->is_string() ? f->get<std::string>()
                                                                    : reads->second.keyDefault);
            }
        }
    }
    // Component bodies are left out, so an "instance" or "template" string inside a component's
    // own fields is not followed as a placed template.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "components") Walk(root, it.value(), into, seen, depth);
}

ContentError At(const std::string& pointer, std::string message) {
    ContentError e;
    e.file = joystick::ControlBindings::kFile;
    e.pointer = pointer;
    e.hasPointer = true;
    e.message = std::move(message);
    return e;
}

}  // namespace

// Works scene by scene: collect the component types and controls, turn the types into a map from
// input to reader, then look up each bound input in that map. The command and control checks come
// after the loop because the control check needs the names gathered from all the scenes.
std::vector<ContentError> BindingsCheck::Run(const fs::path& root, const std::vector<std::string>& scenes) {
    std::vector<ContentError> errors;
    const joystick::ControlBindings bindings = joystick::ControlBindings::Load(root.string(), errors);
    // With no actions there is nothing to compare, so only the errors from loading the bindings
    // are returned.
    if (bindings.actions.empty()) return errors;
    engine::InputConfig config = engine::InputConfig::Defaults();
    {
        std::string ignored;  // the input settings' own errors are reported by their check
        engine::InputConfig loaded;
        // Loading into a separate object keeps the defaults whole when the file is missing or
        // fails to load.
        if (engine::InputConfig::LoadFile((root / "settings" / "input.json").string(), loaded, ignored))
            config = loaded;
    }
    std::set<std::string> allControls;
    for (const std::string& scene : scenes) {
        Json doc;
        if (!ReadJson(root / "scenes" / (scene + ".json"), doc)) continue;
        SceneContents sc;
        std::set<std::string> seen;
        Walk(root, doc, sc, seen, 0);
        // A game scene picks its mission while running, so the scene file does not name it. Each
        // mission file is walked as if placed, with the same seen set. If the folder cannot be
        // opened, the error code leaves the loop empty instead of throwing.
        if (sc.gameScene) {
            std::error_code ec;
            for (const auto& f : fs::directory_iterator(root / "resources" / "Prefab" / "Scenes", ec))
                if (f.path().extension() == ".json")
                    WalkTemplate(root, "Prefab/Scenes/" + f.path().stem().string(), sc, seen, 0);
        }
        if (sc.controls.empty()) continue;  // bindings are not active here
        allControls.insert(sc.controls.begin(), sc.controls.end());
        // Input -> who reads it in this scene.
        std::map<std::string, std::string> readBy;
        // emplace keeps the first reader of an input. The types come from a sorted set, so when
        // several read the same key the message names the first of them in that order.
        auto key = [&](const std::string& k, const std::string& who) { readBy.emplace("key:" + k, who); };
        for (const std::string& type : sc.types) {
            auto it = InputReads().find(type);
            if (it == InputReads().end()) continue;
            const Reads& r = it->second;
            for (const std::string& k : r.keys)
                key(k, type);
            for (int m : r.mouse)
                readBy.emplace("mouse:" + std::to_string(m), type);
            // Named axes resolve to keys through the loaded configuration. If the axis
            // "Horizontal" has D among its positive keys, a RoverWheelDrive adds "key:D" with the
            // reader "RoverWheelDrive (axis Horizontal)". Several axes may share a name, so the
            // search goes on after a match.
            for (const engine::InputConfig::Axis& a : config.axes)
                for (const std::string& name : r.axes)
                    if (a.name == name) {
                        for (engine::Key k : a.positive)
                            key(std::string(engine::KeyName(k)), type + " (axis " + name + ")");
                        for (engine::Key k : a.negative)
                            key(std::string(engine::KeyName(k)), type + " (axis " + name + ")");
                    }
            for (const engine::InputConfig::Button& b : config.buttons)
                for (const std::string& name : r.buttons)
                    if (b.name == name) {
                        for (engine::Key k : b.keys)
                            key(std::string(engine::KeyName(k)), type + " (button " + name + ")");
                        for (int m : b.pointerButtons)
                            readBy.emplace("mouse:" + std::to_string(m), type + " (button " + name + ")");
                    }
        }
        // "None", the default of CameraFollow's freezeKey, stands for no key and adds no reader.
        for (const std::string& k : sc.readKeys)
            if (k != "None") {
                for (const std::string& type : sc.types)
                    if (auto it = InputReads().find(type); it != InputReads().end() && it->second.keyField)
                        key(k, type);
            }
        // One error is added per clashing input and per scene, so a key that clashes in two scenes
        // is reported twice. The index j goes into the pointer: a clash on a binding's second key
        // ends in "/keys/1".
        for (const joystick::ControlBinding& b : bindings.actions) {
            for (size_t j = 0; j < b.keys.size(); ++j)
                if (auto it = readBy.find("key:" + std::string(engine::KeyName(b.keys[j])));
                    it != readBy.end())
                    errors.push_back(At(b.pointer + "/keys/" + std::to_string(j),
                                        std::string(engine::KeyName(b.keys[j])) + " is read by " +
                                            it->second + " in scene " + scene + "; bind \"" + b.action +
                                            "\" to another key"));
            for (size_t j = 0; j < b.mouseButtons.size(); ++j)
                if (auto it = readBy.find("mouse:" + std::to_string(b.mouseButtons[j])); it != readBy.end())
                    errors.push_back(At(b.pointer + "/mouse/" + std::to_string(j),
                                        "mouse button " + std::to_string(b.mouseButtons[j]) + " is read by " +
                                            it->second + " in scene " + scene + "; bind \"" + b.action +
                                            "\" to another input"));
        }
    }
    // What the view's loop asks DesktopControls::CommandDown about; any other command would bind its
    // keys to nothing.
    static const std::set<std::string> kCommands = {"pause"};
    // This does not depend on the scenes. An empty command is accepted, as is an empty control
    // below.
    for (const joystick::ControlBinding& b : bindings.actions)
        if (!b.command.empty() && !kCommands.count(b.command))
            errors.push_back(
                At(b.pointer + "/command", "unknown command \"" + b.command + "\" (known: pause)"));
    // A control need only exist in one of the scenes, since the names were merged across them. A
    // scene file that could not be read added none.
    for (const joystick::ControlBinding& b : bindings.actions)
        if (!b.control.empty() && !allControls.count(b.control))
            errors.push_back(
                At(b.pointer + "/control", "no scene holds an on-screen control named \"" + b.control +
                                               "\" (an object with a TouchJoystick or TouchButton)"));
    return errors;
}

}  // namespace kosmara::app
