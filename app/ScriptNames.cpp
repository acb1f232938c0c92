// Names an input script may use, gathered from the input service and the content.
#include "app/ScriptNames.h"

#include "engine/input/Gamepad.h"

#include "app/ContentFiles.h"
#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/TextFile.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/ui/UiButton.h"
#include "packages/joystick/TouchButton.h"
#include "packages/joystick/TouchJoystick.h"
#include "packages/joystick/VirtualAxes.h"

namespace kosmara::app {
namespace {

// Builds sets of the names that the input service, scenes and templates offer, then tests a
// script's events against them. Gather loads the content into a temporary world and Walk collects
// from each object tree; the sets hold their own strings, so they outlive that world. Check takes
// the events in order and stops at the first for which Problem returns a text, an empty string
// meaning there is nothing to report.
std::string Shown(const std::string& name) {
    return "\"" + engine::TextFile::Printable(name, 60) + "\"";
}

// "Canvas/Restart" names the object "Restart".
std::string_view LastSegment(std::string_view path) {
    // Only the text after the last slash is kept, so "A/B/C" gives "C" and "A/" gives an empty
    // view. The result points into the caller's string and must not outlive it.
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// A name that resolves to Key::None is refused just like one that does not resolve.
bool IsKey(const std::string& name) {
    const auto key = engine::KeyFromName(name);
    return key && *key != engine::Key::None;
}

// Visits the object, then its children recursively. Active state is not looked at, so names on
// inactive objects count too, and names met twice collapse in the sets.
void Walk(const engine::SceneObject& o, ScriptNames& names) {
    names.tags.insert(o.tag());
    if (o.GetComponent<engine::UiButton>()) names.buttons.insert(o.name());
    // A touch button goes into both sets because it can be clicked and held; an object with only a
    // UiButton can be clicked but not held.
    if (o.GetComponent<joystick::TouchButton>()) {
        names.buttons.insert(o.name());
        names.holdables.insert(o.name());
    }
    if (const auto* stick = o.GetComponent<joystick::TouchJoystick>()) {
        // An empty axis name is left out, as it would otherwise let an axis event with no name
        // pass.
        if (!stick->horizontalAxis.empty()) names.joystickAxes.insert(stick->horizontalAxis);
        if (!stick->verticalAxis.empty()) names.joystickAxes.insert(stick->verticalAxis);
    }
    const engine::Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i)
        Walk(t.GetChild(i)->object(), names);
}

}  // namespace

ScriptNames ScriptNames::Gather(const std::string& contentDir) {
    engine::WorldOptions wo;
    wo.settingsInMemory = true;
    wo.contentRoot = contentDir;
    engine::World world(wo);
    world.log().AddSink([](const engine::LogEntry&) {});
    ScriptNames names;
    for (const std::string& b : world.input().ButtonNames())
        names.inputButtons.insert(b);
    for (const std::string& a : world.input().AxisNames())
        names.inputAxes.insert(a);
    // This assignment replaces the whole set, so it has to stay ahead of the walks below, which
    // add the axes found on joysticks.
    names.joystickAxes = {"Manevra", "Horizontal", "Vertical"};
    engine::Resources& resources = world.resources();
    for (const std::string& scene : world.scenes().BuildList())
        if (const auto* roots = resources.LoadScene(scene))
            for (const auto& r : *roots)
                Walk(*r, names);
    for (const std::string& path : JsonFilesUnder(resources.contentRoot() / "resources"))
        if (const engine::SceneObject* root = resources.Load(path)) Walk(*root, names);
    // Asked only after the scenes and templates have been loaded, so that an error from either is
    // noticed. The names gathered so far are still returned.
    names.contentBroken = !resources.firstLoadError().empty();
    return names;
}

std::string ScriptNames::Problem(const InputEvent& e) const {
    switch (e.kind) {
        case InputEvent::Kind::Key:
            if (IsKey(e.name)) return {};
            return "no key named " + Shown(e.name) + " (names like \"Escape\", \"A\", \"LeftShift\", \"F1\")";
        case InputEvent::Kind::Hold:
        case InputEvent::Kind::Release:
            // Keys and input buttons must match the full name, while on-screen buttons match by
            // last segment: "Canvas/Fire" is accepted if a holdable object is called "Fire", but
            // not because an input button is.
            if (IsKey(e.name) || inputButtons.count(e.name) || holdables.count(LastSegment(e.name)))
                return {};
            return "nothing named " + Shown(e.name) + " to " +
                   (e.kind == InputEvent::Kind::Hold ? "hold" : "release") +
                   " (not a key, input button or on-screen button of the content)";
        case InputEvent::Kind::Click:
            if (buttons.count(LastSegment(e.name))) return {};
            return "no UI or on-screen button named " + Shown(e.name) + " in the content";
        case InputEvent::Kind::Axis:
            if (joystickAxes.count(e.name) || inputAxes.count(e.name)) return {};
            return "no axis named " + Shown(e.name) + " (not a joystick or input axis)";
        case InputEvent::Kind::Damage:
            if (tags.count(e.name)) return {};
            return "no object of the content has the tag " + Shown(e.name);
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            if (IsKey(e.name)) return {};
            return "no key named " + Shown(e.name) + " (names like \"Escape\", \"A\", \"LeftShift\", \"F1\")";
        case InputEvent::Kind::PadDown:
        case InputEvent::Kind::PadUp:
            if (engine::GamepadButtonFromName(e.name)) return {};
            return "no gamepad button named " + Shown(e.name) + " (\"A\", \"B\", \"Start\", \"DPadUp\", ...)";
        case InputEvent::Kind::PadAxis:
            if (engine::GamepadAxisFromName(e.name)) return {};
            return "no gamepad axis named " + Shown(e.name) +
                   " (\"LeftX\", \"LeftY\", \"RightTrigger\", ...)";
        // These kinds pass whatever their name field holds.
        case InputEvent::Kind::Pointer:
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp:
        case InputEvent::Kind::Scroll:
        case InputEvent::Kind::TouchBegin:
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchEnd:
        case InputEvent::Kind::Screen:
        case InputEvent::Kind::MainMenu:
        case InputEvent::Kind::End:
            return {};
    }
    // Reached only when the kind matches no case above; such an event is reported as having no
    // problem.
    return {};
}

std::string ScriptNames::Check(const InputScript& script, const std::string& file) const {
    for (size_t i = 0; i < script.events.size(); ++i) {
        const InputEvent& e = script.events[i];
        if (std::string why = Problem(e); !why.empty())
            return engine::TextFile::Printable(file) + ": event " +
                   std::to_string(e.source >= 0 ? static_cast<size_t>(e.source) : i) + ": " + why;
    }
    return {};
}

}  // namespace kosmara::app
