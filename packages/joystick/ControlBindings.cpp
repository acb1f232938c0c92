// Reading and checking the desktop bindings file.
#include "packages/joystick/ControlBindings.h"

#include <filesystem>
#include <map>

#include "engine/core/TextFile.h"
#include "engine/core/Utf8.h"
#include "engine/data/JsonText.h"

namespace joystick {

namespace {

using engine::ContentError;
using engine::Json;

// Reads the desktop bindings file into a list of actions with their keys, mouse buttons and
// gamepad inputs, and finds the problems in it. Load locates and reads the file and Parse does the
// checking, appending each problem to the caller's list with a JSON pointer to its place and
// carrying on where it can. An action is built in a local ControlBinding and joins the result only
// if it added no errors. Inputs are then claimed in a map shared by all actions, so two actions
// cannot hold the same one. Describe turns a finished binding back into readable names.
ContentError At(const std::string& file, const std::string& pointer, std::string message) {
    ContentError e;
    e.file = file;
    e.pointer = pointer;
    e.hasPointer = true;
    e.message = std::move(message);
    return e;
}

// The match is exact and case-sensitive: "Up" gives nullopt, as does an empty string.
std::optional<ControlBinding::Push> PushOf(const std::string& s) {
    using P = ControlBinding::Push;
    if (s == "up") return P::Up;
    if (s == "down") return P::Down;
    if (s == "left") return P::Left;
    if (s == "right") return P::Right;
    return std::nullopt;
}

// Button names are tried first; otherwise the text must be an axis name followed by a sign.
// "LeftY-" is split into the axis LeftY and a sign of -1, meaning the negative half of that axis.
std::optional<ControlBinding::PadInput> PadOf(const std::string& s) {
    ControlBinding::PadInput in;
    if (auto b = engine::GamepadButtonFromName(s)) {
        in.button = *b;
        return in;
    }
    // The length test comes first because back() must not be called on an empty string; it also
    // refuses a lone "+" or "-", which has no axis name.
    if (s.size() < 2 || (s.back() != '+' && s.back() != '-')) return std::nullopt;
    auto a = engine::GamepadAxisFromName(std::string_view(s).substr(0, s.size() - 1));
    if (!a) return std::nullopt;
    in.isAxis = true;
    in.axis = *a;
    in.sign = s.back() == '+' ? 1.0f : -1.0f;
    return in;
}

std::string MouseName(int b) {
    switch (b) {
        case 0:
            return "left mouse button";
        case 1:
            return "right mouse button";
        case 2:
            return "middle mouse button";
        default:
            return "mouse button " + std::to_string(b);
    }
}

// Also serves as the identity of a pad input when Parse looks for duplicates. The sign is part of
// the name, so the two halves of one axis can drive different actions.
std::string PadName(const ControlBinding::PadInput& p) {
    if (!p.isAxis) return "pad " + std::string(engine::GamepadButtonName(p.button));
    return "pad " + std::string(engine::GamepadAxisName(p.axis)) + (p.sign > 0 ? "+" : "-");
}

}  // namespace

ControlBindings ControlBindings::Parse(std::string_view text, const std::string& file,
                                       std::vector<ContentError>& errors) {
    ControlBindings out;
    Json doc;
    ContentError parseError;
    if (!engine::JsonText::Parse(text, file, doc, parseError)) {
        errors.push_back(parseError);
        return out;
    }
    if (!doc.is_object()) {
        errors.push_back(At(file, "", "the bindings file must be an object with an \"actions\" list"));
        return out;
    }
    // An unknown field is reported but does not stop the parse, so the actions below are still
    // checked in the same run.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "actions" && it.key() != "gamepadDeadZone")
            errors.push_back(At(file, "/" + it.key(), "unknown field (known: actions, gamepadDeadZone)"));
    if (doc.contains("gamepadDeadZone")) {
        const Json& dz = doc["gamepadDeadZone"];
        // Zero is accepted and 1 is refused. A refused value leaves the default in place.
        if (dz.is_number() && dz.get<double>() >= 0 && dz.get<double>() < 1)
            out.gamepadDeadZone = dz.get<float>();
        else
            errors.push_back(At(file, "/gamepadDeadZone", "must be a number from 0 to below 1"));
    }
    const Json* actions = doc.contains("actions") ? &doc["actions"] : nullptr;
    // Without a list there is nothing more to check; the result still carries the dead zone read
    // above.
    if (!actions || !actions->is_array()) {
        errors.push_back(At(file, "/actions", "must be a list of actions"));
        return out;
    }
    // Who holds each input already: "key:Space" -> the action's pointer and name.
    std::map<std::string, std::pair<std::string, std::string>> taken;
    for (size_t i = 0; i < actions->size(); ++i) {
        const Json& a = (*actions)[i];
        const std::string at = "/actions/" + std::to_string(i);
        // The list may already hold errors from the caller, the top level or earlier actions, so
        // this action is judged by whether the count grows, not by whether the list is empty.
        const size_t before = errors.size();
        if (!a.is_object()) {
            errors.push_back(At(file, at, "an action must be an object"));
            continue;
        }
        ControlBinding b;
        b.pointer = at;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& k = it.key();
            const Json& v = it.value();
            const std::string here = at + "/" + k;
            // The three text fields and push share this check. A value that is not a string leaves
            // `into` as it was.
            auto text = [&](std::string& into) {
                if (!v.is_string()) {
                    errors.push_back(At(file, here, "must be a text, not " + engine::JsonText::Describe(v)));
                    return;
                }
                into = v.get<std::string>();  // kept even when refused, so it is not also missing
                if (!engine::Utf8Printable(into))
                    errors.push_back(At(file, here,
                                        "must be printable UTF-8 text without control bytes, got \"" +
                                            engine::TextFile::Printable(into, 60) + "\""));
            };
            // Calls `each` with every element and its own pointer, such as "/actions/2/keys/0", so
            // one bad entry is reported by itself and the rest are still read.
            auto list = [&](auto each) {
                if (!v.is_array()) {
                    errors.push_back(At(file, here, "must be a list"));
                    return;
                }
                for (size_t j = 0; j < v.size(); ++j)
                    each(v[j], here + "/" + std::to_string(j));
            };
            if (k == "action") {
                text(b.action);
            } else if (k == "control") {
                text(b.control);
            } else if (k == "command") {
                text(b.command);
            } else if (k == "push") {
                std::string s;
                text(s);
                // When the value is not a string, text() has already reported it and s is still
                // empty; the is_string test below avoids a second error for the same field.
                if (auto p = PushOf(s))
                    b.push = *p;
                else if (v.is_string())
                    errors.push_back(At(file, here, "unknown push \"" + s + "\" (up, down, left or right)"));
            } else if (k == "keys") {
                list([&](const Json& e, const std::string& p) {
                    auto key = e.is_string() ? engine::KeyFromName(e.get<std::string>()) : std::nullopt;
                    // Key::None counts as unknown even if the name lookup returns it, so a binding
                    // never holds it.
                    if (!key || *key == engine::Key::None)
                        errors.push_back(At(file, p,
                                            "unknown key " + engine::JsonText::Describe(e) +
                                                " (key names as in content/settings/input.json)"));
                    else
                        b.keys.push_back(*key);
                });
            } else if (k == "mouse") {
                list([&](const Json& e, const std::string& p) {
                    if (auto button = engine::JsonText::Whole(e, 0, 2))
                        b.mouseButtons.push_back(static_cast<int>(*button));
                    else
                        errors.push_back(At(file, p, "a mouse button is 0 (left), 1 (right) or 2 (middle)"));
                });
            } else if (k == "gamepad") {
                list([&](const Json& e, const std::string& p) {
                    auto pad = e.is_string() ? PadOf(e.get<std::string>()) : std::nullopt;
                    if (!pad)
                        errors.push_back(
                            At(file, p,
                               "unknown gamepad input " + engine::JsonText::Describe(e) +
                                   " (a button such as A or Start, or an axis half such as LeftY-)"));
                    else
                        b.gamepad.push_back(*pad);
                });
            } else {
                errors.push_back(
                    At(file, here,
                       "unknown field (known: action, control, push, command, keys, mouse, gamepad)"));
            }
        }
        if (b.action.empty()) errors.push_back(At(file, at, "an action needs a name (\"action\")"));
        // The comparison is true when both are empty and when both are filled, so one test covers
        // an action that drives nothing and one that drives two things.
        if (b.control.empty() == b.command.empty())
            errors.push_back(
                At(file, at, "an action drives either an on-screen \"control\" or a \"command\""));
        if (!b.command.empty() && b.push != ControlBinding::Push::None)
            errors.push_back(At(file, at, "a command has no \"push\""));
        // One input, one action: a key that did two things at once would surprise the player.
        auto claim = [&](const std::string& id, const std::string& name, const std::string& p) {
            auto [it, fresh] = taken.emplace(id, std::make_pair(at, b.action));
            if (!fresh)
                errors.push_back(At(file, p,
                                    name + " is already bound to \"" + it->second.second + "\" (" +
                                        it->second.first + "); bind it to one action only"));
        };
        // Only an action without errors so far claims its inputs, so one refused above does not
        // block them for others. It also means that no list entry was skipped, so index j here is
        // the entry's index in the file and the pointers are right.
        if (errors.size() == before) {
            for (size_t j = 0; j < b.keys.size(); ++j)
                claim("key:" + std::string(engine::KeyName(b.keys[j])),
                      std::string(engine::KeyName(b.keys[j])), at + "/keys/" + std::to_string(j));
            for (size_t j = 0; j < b.mouseButtons.size(); ++j)
                claim("mouse:" + std::to_string(b.mouseButtons[j]), MouseName(b.mouseButtons[j]),
                      at + "/mouse/" + std::to_string(j));
            // The name itself is the map key; it starts with "pad ", so it cannot clash with the
            // "key:" and "mouse:" entries.
            for (size_t j = 0; j < b.gamepad.size(); ++j)
                claim(PadName(b.gamepad[j]), PadName(b.gamepad[j]), at + "/gamepad/" + std::to_string(j));
        }
        // Tested again because claim may have added errors. The claims of an action dropped here
        // stay in the map, so a third action using the same input is reported as well.
        if (errors.size() == before) out.actions.push_back(std::move(b));
    }
    return out;
}

ControlBindings ControlBindings::Load(const std::string& contentRoot, std::vector<ContentError>& errors) {
    // No content root, or no file under it, is not an error: the result is a default
    // ControlBindings.
    if (contentRoot.empty()) return {};
    const std::filesystem::path path = std::filesystem::path(contentRoot) / kFile;
    std::error_code ec;
    // The overload taking an error code does not throw on a file system failure; it returns false,
    // so such a path is treated as missing.
    if (!std::filesystem::exists(path, ec)) return {};
    engine::TextFile::Result read = engine::TextFile::Read(path.string(), 1u << 20);
    if (!read.ok()) {
        errors.push_back(At(kFile, "", "cannot be read: " + read.reason));
        return {};
    }
    // Errors carry kFile, the path relative to the content root, not the full path that was
    // opened.
    return Parse(read.text, kFile, errors);
}

// Lists keys, then mouse buttons, then pad inputs, separated by commas, for example "Space, left
// mouse button, pad LeftY-". A binding without inputs gives an empty string.
std::string ControlBindings::Describe(const ControlBinding& b) {
    std::string out;
    auto add = [&out](const std::string& s) { out += (out.empty() ? "" : ", ") + s; };
    for (engine::Key k : b.keys)
        add(std::string(engine::KeyName(k)));
    for (int m : b.mouseButtons)
        add(MouseName(m));
    for (const ControlBinding::PadInput& p : b.gamepad)
        add(PadName(p));
    return out;
}

}  // namespace joystick
