// Input events to engine calls.
#include "app/Controls.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCall.h"
#include "game/Mainmeu.h"
#include "kit/DamagePackage.h"
#include "packages/joystick/TouchButton.h"
#include "packages/joystick/TouchJoystick.h"
#include "packages/joystick/VirtualAxes.h"

namespace kosmara::app {
namespace {

constexpr double kEpsilon = 1e-9;  // frame times compare with a little slack: `at + for` may round

// A name the on-screen sticks use (the shipped ones, or any a stick has written).
bool IsJoystickAxisName(joystick::VirtualAxes& axes, const std::string& name) {
    // Used only to choose between two warnings once no live stick and no input axis has taken the
    // name.
    return name == "Manevra" || name == "Horizontal" || name == "Vertical" || axes.Has(name);
}

// Whether an active, enabled on-screen stick of the scene writes the virtual axis `name`: only then does
// anything read it as a stick. Without one, "Vertical" is the keyboard's axis (the rover's throttle).
bool LiveStickPublishes(const engine::World& world, const std::string& name) {
    bool found = false;
    // The cast needs no check because the walk is limited to TouchJoystick's type.
    world.ForEachOfType(joystick::TouchJoystick::StaticType(), false, [&](engine::Component* c) {
        const auto& stick = static_cast<const joystick::TouchJoystick&>(*c);
        found = found ||
                (stick.isActiveAndEnabled() && (stick.horizontalAxis == name || stick.verticalAxis == name));
    });
    return found;
}

}  // namespace

// Returns whether the event found something to act on; a failed name lookup logs a warning, except
// for Damage. Kinds that must end by themselves leave a Pending entry, which ReleaseDue later
// hands to End. The explicit down and up kinds leave none and last until their counterpart
// arrives.
bool Controls::Apply(const InputEvent& e) {
    engine::Input& input = world_.input();
    switch (e.kind) {
        case InputEvent::Kind::Key: {
            auto key = engine::KeyFromName(e.name);
            if (!key || *key == engine::Key::None) {
                world_.log().Warning("input: no key named \"" + e.name + "\"");
                return false;
            }
            input.PressKey(*key);
            // An entry made at time 2 is already due for ReleaseDue(2), since both sides carry the
            // same slack. The key stays down for a frame only if ReleaseDue is not called again
            // before that frame runs.
            Add({Pending::What::Key, e.name, e.at + kEpsilon, {}});  // released next frame
            return true;
        }
        case InputEvent::Kind::Hold:
            return Press(e.name, e.at + e.duration);
        case InputEvent::Kind::Release:
            if (ReleaseHold(e.name)) return true;
            world_.log().Warning("input: \"" + e.name + "\" is not held, nothing to release");
            return false;
        case InputEvent::Kind::Click: {
            // A UiButton is tried first and its click is complete in one call. A TouchButton has
            // separate press and release, so it needs a pending entry to be let go.
            engine::SceneObject* o = world_.Find(e.name);
            if (o) {
                if (auto* b = o->GetComponent<engine::UiButton>()) {
                    b->Click();
                    return true;
                }
                if (auto* t = o->GetComponent<joystick::TouchButton>()) {
                    t->Press();
                    Add({Pending::What::TouchButton, e.name, e.at + kEpsilon, {}});
                    return true;
                }
            }
            world_.log().Warning("input: no active button \"" + e.name + "\" to click in scene " +
                                 world_.scenes().ActiveName());
            return false;
        }
        case InputEvent::Kind::Axis: {
            auto& axes = joystick::VirtualAxes::Of(world_);
            // A live stick wins over an input axis of the same name. "Vertical" goes to the
            // virtual axes while a stick writes it, and to the input service otherwise. The choice
            // is remembered in the Pending entry, so End resets the same side even if the stick
            // has gone by then.
            const bool virtualAxis = LiveStickPublishes(world_, e.name);
            if (virtualAxis) {
                axes.Set(e.name, e.value);
            } else if (input.HasAxis(e.name)) {
                input.SetAxis(e.name, e.value);
            } else if (IsJoystickAxisName(axes, e.name)) {
                world_.log().Warning("input: no on-screen stick in scene " + world_.scenes().ActiveName() +
                                     " publishes the joystick axis \"" + e.name +
                                     "\", and there is no input axis of that name");
                return false;
            } else {
                world_.log().Warning("input: no input axis named \"" + e.name +
                                     "\" (and no on-screen stick in scene " + world_.scenes().ActiveName() +
                                     " publishes one)");
                return false;
            }
            // Drops the end of an earlier timed value. If one was to end at 5 and a new value
            // arrives at 4, the old entry would otherwise reset the new value at 5. An untimed
            // value then stays until something else changes it.
            axes_.erase(e.name);
            if (e.timed)
                axes_.emplace(e.name,
                              Pending{virtualAxis ? Pending::What::VirtualAxis : Pending::What::InputAxis,
                                      e.name, e.at + e.duration, e.name});
            return true;
        }
        case InputEvent::Kind::Pointer:
            input.SetMousePosition(e.pointer);
            // Without a press value the event only moves the pointer and leaves the button as it
            // was.
            if (e.press) {
                if (*e.press) {
                    input.PressMouseButton(0);
                } else {
                    input.ReleaseMouseButton(0);
                }
            }
            return true;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: {
            const auto key = engine::KeyFromName(e.name);
            if (!key || *key == engine::Key::None) {
                world_.log().Warning("input: no key named \"" + e.name + "\"");
                return false;
            }
            if (e.kind == InputEvent::Kind::KeyDown)
                input.PressKey(*key);
            else
                input.ReleaseKey(*key);
            return true;
        }
        case InputEvent::Kind::MouseDown:
            input.PressMouseButton(e.button);
            return true;
        case InputEvent::Kind::MouseUp:
            input.ReleaseMouseButton(e.button);
            return true;
        case InputEvent::Kind::Scroll:
            input.AddScroll(e.value);
            return true;
        case InputEvent::Kind::PadDown:
        case InputEvent::Kind::PadUp: {
            const auto b = engine::GamepadButtonFromName(e.name);
            if (!b) {
                world_.log().Warning("input: no gamepad button named \"" + e.name + "\"");
                return false;
            }
            if (e.kind == InputEvent::Kind::PadDown)
                input.PressGamepadButton(*b);
            else
                input.ReleaseGamepadButton(*b);
            return true;
        }
        case InputEvent::Kind::PadAxis: {
            const auto a = engine::GamepadAxisFromName(e.name);
            if (!a) {
                world_.log().Warning("input: no gamepad axis named \"" + e.name + "\"");
                return false;
            }
            input.SetGamepadAxis(*a, e.value);
            return true;
        }
        case InputEvent::Kind::TouchBegin:
            // For touches the button field carries the number that ties begin, move and end
            // together.
            input.BeginTouch(e.button, e.pointer);
            return true;
        case InputEvent::Kind::TouchMove:
            input.MoveTouch(e.button, e.pointer);
            return true;
        case InputEvent::Kind::TouchEnd:
            input.EndTouch(e.button, e.pointer);
            return true;
        case InputEvent::Kind::Screen:
            // The pointer field carries the screen size here, and any fraction is cut off: 1280.9
            // becomes 1280.
            world_.screen().width = static_cast<int>(e.pointer.x);
            world_.screen().height = static_cast<int>(e.pointer.y);
            return true;
        case InputEvent::Kind::MainMenu:
            ToMainMenu(world_);
            return true;
        case InputEvent::Kind::End:
            return true;  // the runner stops there
        case InputEvent::Kind::Damage: {
            std::vector<engine::SceneObject*> targets = world_.FindAllWithTag(e.name);
            for (engine::SceneObject* o : targets) {
                engine::Ref<engine::SceneObject> keep(o);
                if (keep) keep->SendMessage("ApplyDamage", DamagePackage{e.damage, {}});
            }
            // The name is a tag here, and finding no object with it gives false without a warning.
            return !targets.empty();
        }
    }
    return false;
}

void Controls::ToMainMenu(engine::World& world) {
    Mainmeu::ResetActiveSceneName();
    world.scenes().Load(0);
}

// Names are tried as a key, then as an input button, then as an on-screen button, so a name that
// fits more than one is taken as the earliest of these.
bool Controls::Press(const std::string& name, double until) {
    engine::Input& input = world_.input();
    // Holding what is already held lengthens or shortens that hold: one press, one release.
    if (long i = FindHold(name); i >= 0) {
        // Only the end time changes. A hold due at 10 that is asked for again until 4 ends at 4,
        // and the input is not pressed a second time.
        pending_[static_cast<size_t>(i)].until = until;
        return true;
    }
    if (auto key = engine::KeyFromName(name); key && *key != engine::Key::None) {
        input.PressKey(*key);
        Add({Pending::What::Key, name, until, {}});
        return true;
    }
    if (input.HasButton(name)) {
        input.PressButton(name);
        Add({Pending::What::Button, name, until, {}});
        return true;
    }
    if (engine::SceneObject* o = world_.Find(name)) {
        if (auto* t = o->GetComponent<joystick::TouchButton>()) {
            t->Press();
            Add({Pending::What::TouchButton, name, until, {}});
            return true;
        }
    }
    world_.log().Warning("input: nothing named \"" + name +
                         "\" to hold (not a key, input button or on-screen button)");
    return false;
}

// Undoes one entry by looking its target up again by name, since entries hold no pointers. If the
// scene changed and the on-screen button is gone, there is nothing to release. A virtual axis is
// set to 0, while an input axis has its override cleared.
void Controls::End(const Pending& p) {
    engine::Input& input = world_.input();
    switch (p.what) {
        case Pending::What::Key: {
            if (auto key = engine::KeyFromName(p.name)) input.ReleaseKey(*key);
            break;
        }
        case Pending::What::Button:
            input.ReleaseButton(p.name);
            break;
        case Pending::What::TouchButton:
            if (engine::SceneObject* o = world_.Find(p.name))
                if (auto* t = o->GetComponent<joystick::TouchButton>()) t->Release();
            break;
        case Pending::What::VirtualAxis:
            joystick::VirtualAxes::Of(world_).Set(p.name, 0);
            break;
        case Pending::What::InputAxis:
            input.ClearAxis(p.name);
            break;
    }
}

// Gives all spellings of one key the same identity, so a hold started under one name can be found
// and released under another. A name that is not a key is its own identity.
std::string Controls::IdentityOf(const std::string& name) {
    if (auto key = engine::KeyFromName(name); key && *key != engine::Key::None)
        return "key " + std::to_string(static_cast<int>(*key));
    return name;
}

// Keeps held_ equal to the number of pending_ entries with each identity. Code that removes from
// pending_ must lower the count as well. Timed axes live in axes_ and are not counted.
void Controls::Add(Pending p) {
    p.identity = IdentityOf(p.name);
    ++held_[p.identity];
    pending_.push_back(std::move(p));
}

// Takes all due entries out of pending_, held_ and axes_ before ending the first one, so End runs
// with the books already settled. Keys and buttons end in the order they were added, followed by
// the axes.
void Controls::ReleaseDue(double now) {
    due_.clear();
    // The slack absorbs rounding: a hold from 0.1 for 0.2 ends at 0.30000000000000004 and still
    // counts as due at 0.3.
    auto isDue = [&](const Pending& p) { return p.until <= now + kEpsilon; };
    for (const Pending& p : pending_)
        if (isDue(p)) due_.push_back(p);
    if (!due_.empty()) {
        std::erase_if(pending_, isDue);
        for (const Pending& p : due_)
            if (auto it = held_.find(p.identity); it != held_.end() && --it->second == 0) held_.erase(it);
    }
    // erase returns the next entry, so the iterator is advanced by hand only when nothing was
    // removed.
    for (auto it = axes_.begin(); it != axes_.end();) {
        if (isDue(it->second)) {
            due_.push_back(std::move(it->second));
            it = axes_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due_)
        End(p);
}

// The count answers the common case of nothing held without scanning. Otherwise the oldest
// matching entry is returned, as an index that is good only until pending_ changes.
long Controls::FindHold(const std::string& name) const {
    const std::string identity = IdentityOf(name);
    if (!held_.count(identity)) return -1;
    for (size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].identity == identity) return static_cast<long>(i);
    return -1;
}

bool Controls::ReleaseHold(const std::string& name) {
    const long i = FindHold(name);
    if (i < 0) return false;
    // Moved out before the erase because End still needs its name and kind. One call ends one
    // entry, and timed axes are not found here.
    Pending p = std::move(pending_[static_cast<size_t>(i)]);
    pending_.erase(pending_.begin() + i);
    if (auto it = held_.find(p.identity); it != held_.end() && --it->second == 0) held_.erase(it);
    End(p);
    return true;
}

// Lists buttons whose click calls StartGame on Mainmeu, reading the parsed call rather than
// searching its text. Calls that do not parse are skipped without a message.
std::vector<MissionButton> MissionButtonsOf(engine::World& world) {
    std::vector<MissionButton> found;
    for (engine::UiButton* b : world.FindAll<engine::UiButton>()) {
        for (const std::string& text : b->onClick.calls) {
            engine::UiCall call;
            std::string error;
            if (!engine::UiCall::Parse(text, call, error) || call.typeName != "Mainmeu" ||
                call.method != "StartGame")
                continue;
            const auto mission = engine::ArgAs<std::string>(call.argument);
            // An argument that is not a string still lists the button, with an empty mission name.
            found.push_back({b->object().name(),
                             call.argKind == engine::UiCall::ArgKind::String && mission ? *mission : ""});
            // One entry per button, even if its click holds several such calls.
            break;
        }
    }
    return found;
}

// Returns object names, not paths, in the same order as MissionButtonsOf; BotPilot clicks the
// first.
std::vector<std::string> MissionButtons(engine::World& world) {
    std::vector<std::string> names;
    for (const MissionButton& m : MissionButtonsOf(world))
        names.push_back(m.button);
    return names;
}

}  // namespace kosmara::app
