// Parsing of the input settings file.
#include "engine/input/InputConfig.h"

#include <set>

#include "engine/core/TextFile.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonText.h"

namespace engine {

namespace {

using json = Json;

// The engine's built-in axes and buttons, kept identical to content/settings/input.json (a test
// compares them) so a world without a content folder reads the same input.
constexpr const char* kDefaults = R"({
  "axes": [
    {"name": "Horizontal", "positive": ["RightArrow", "D"], "negative": ["LeftArrow", "A"],
     "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
    {"name": "Vertical", "positive": ["UpArrow", "W"], "negative": ["DownArrow", "S"],
     "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
    {"name": "Mouse X", "pointer": "x", "sensitivity": 0.1},
    {"name": "Mouse Y", "pointer": "y", "sensitivity": 0.1},
    {"name": "Mouse ScrollWheel", "pointer": "scroll", "sensitivity": 0.1}
  ],
  "buttons": [
    {"name": "Fire1", "keys": ["LeftControl"], "pointerButtons": [0]},
    {"name": "Fire2", "keys": ["LeftAlt"], "pointerButtons": [1]},
    {"name": "Fire3", "keys": ["LeftShift"], "pointerButtons": [2]},
    {"name": "Jump", "keys": ["Space"]}
  ]
})";

// Carries the first problem found from any depth of the parse helpers up to Read, which catches it
// and turns it into a ContentError. The location is a path within the document, such as
// "/axes/0/gravity", without the file name.
struct ParseError {
    std::string location, reason;
};

// Being noreturn, it lets the helpers use a value straight after its check, with no else branch or
// error code to pass back.
[[noreturn]] void Fail(const std::string& location, const std::string& reason) {
    throw ParseError{location, reason};
}

std::string KindOf(const json& j) {
    return j.type_name();
}

float Number(const json& j, const std::string& loc) {
    if (!j.is_number()) Fail(loc, "expected a number, got " + KindOf(j));
    const double d = j.get<double>();
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. The bounds also keep the narrowing to float finite.
    if (!(d >= -1e9 && d <= 1e9)) Fail(loc, "the number is out of range");
    return static_cast<float>(d);
}

// Keeps the order of the list and any repeated key. An empty list is accepted and gives an empty
// vector; one bad entry fails the whole list, located by its index, as in "/axes/0/positive/1".
std::vector<Key> Keys(const json& j, const std::string& loc) {
    if (!j.is_array()) Fail(loc, "expected a list of key names, got " + KindOf(j));
    std::vector<Key> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string l = loc + "/" + std::to_string(i);
        if (!j[i].is_string()) Fail(l, "expected a key name, got " + KindOf(j[i]));
        auto k = KeyFromName(j[i].get<std::string>());
        // None is an enumerator with a name of its own, so it is refused here like an unknown name
        // and never ends up in a binding.
        if (!k || *k == Key::None)
            Fail(l, "unknown key \"" + j[i].get<std::string>() +
                        "\" (names like \"Escape\", \"A\", \"LeftShift\", \"UpArrow\")");
        out.push_back(*k);
    }
    return out;
}

// The caller passes the same `seen` set for every entry of one list, which is how a repeated name
// is found. The comparison is exact, so names that differ in case count as different.
std::string Name(const json& entry, const std::string& loc, std::set<std::string>& seen) {
    if (!entry.contains("name")) Fail(loc, "missing \"name\"");
    const json& n = entry["name"];
    if (!n.is_string() || n.get<std::string>().empty()) Fail(loc + "/name", "expected a non-empty string");
    std::string name = n.get<std::string>();
    if (!seen.insert(name).second) Fail(loc + "/name", "\"" + name + "\" is defined twice");
    return name;
}

// Fields left out keep the defaults of InputConfig::Axis, for pointer axes too: {"name": "Mouse
// X", "pointer": "x"} gets sensitivity 3, not the 0.1 of the built-in settings.
InputConfig::Axis ParseAxis(const json& j, const std::string& loc, std::set<std::string>& seen) {
    if (!j.is_object()) Fail(loc, "expected an object, got " + KindOf(j));
    InputConfig::Axis a;
    a.name = Name(j, loc, seen);
    // Records that a key field was present, even with an empty list. `source` cannot tell this,
    // since it starts as Keys before any field is read.
    bool keys = false;
    for (const auto& [field, v] : j.items()) {
        const std::string l = loc + "/" + field;
        if (field == "name") continue;
        if (field == "positive") {
            a.positive = Keys(v, l);
            keys = true;
        } else if (field == "negative") {
            a.negative = Keys(v, l);
            keys = true;
        } else if (field == "pointer") {
            const std::string s = v.is_string() ? v.get<std::string>() : "";
            if (s == "x")
                a.source = InputConfig::AxisSource::PointerX;
            else if (s == "y")
                a.source = InputConfig::AxisSource::PointerY;
            else if (s == "scroll")
                a.source = InputConfig::AxisSource::Scroll;
            else
                Fail(l, "expected \"x\", \"y\" or \"scroll\"");
        } else if (field == "gravity") {
            a.gravity = Number(v, l);
        } else if (field == "sensitivity") {
            a.sensitivity = Number(v, l);
        } else if (field == "dead") {
            a.dead = Number(v, l);
        } else if (field == "snap" || field == "invert") {
            if (!v.is_boolean()) Fail(l, "expected true or false, got " + KindOf(v));
            (field == "snap" ? a.snap : a.invert) = v.get<bool>();
        } else {
            Fail(l,
                 "unknown field (axes have name, positive, negative, pointer, gravity, sensitivity, dead, "
                 "snap, invert)");
        }
    }
    // Checked only after the loop, because the fields may come in any order and the conflict shows
    // once all are read.
    if (keys && a.source != InputConfig::AxisSource::Keys)
        Fail(loc, "an axis reads either keys or the pointer, not both");
    if (!keys && a.source == InputConfig::AxisSource::Keys)
        Fail(loc, "an axis needs \"positive\"/\"negative\" keys or a \"pointer\"");
    // Zero passes for all three; only values below it are refused.
    if (a.gravity < 0 || a.sensitivity < 0 || a.dead < 0)
        Fail(loc, "gravity, sensitivity and dead must not be negative");
    return a;
}

// Only the name is required. A button with neither keys nor pointer buttons is accepted and has
// empty lists.
InputConfig::Button ParseButton(const json& j, const std::string& loc, std::set<std::string>& seen) {
    if (!j.is_object()) Fail(loc, "expected an object, got " + KindOf(j));
    InputConfig::Button b;
    b.name = Name(j, loc, seen);
    for (const auto& [field, v] : j.items()) {
        const std::string l = loc + "/" + field;
        if (field == "name") continue;
        if (field == "keys") {
            b.keys = Keys(v, l);
        } else if (field == "pointerButtons") {
            if (!v.is_array()) Fail(l, "expected a list of pointer buttons 0-2, got " + KindOf(v));
            for (size_t i = 0; i < v.size(); ++i) {
                // The range must match Input::kPointerButtons (3), whose valid numbers are 0 to 2.
                const auto button = JsonText::Whole(v[i], 0, 2);
                if (!button) Fail(l + "/" + std::to_string(i), "expected a pointer button 0, 1 or 2");
                b.pointerButtons.push_back(static_cast<int>(*button));
            }
        } else {
            Fail(l, "unknown field (buttons have name, keys, pointerButtons)");
        }
    }
    return b;
}

}  // namespace

// The built-in text is parsed once, on the first call, and each caller gets its own copy to
// change. kDefaults must satisfy the rules of Read: a failure here is not reported and would leave
// the config empty.
InputConfig InputConfig::Defaults() {
    static const InputConfig defaults = [] {
        InputConfig c;
        std::string error;
        Parse(kDefaults, "built-in input settings", c, error);
        return c;
    }();
    return defaults;
}

bool InputConfig::Parse(const std::string& text, const std::string& where, InputConfig& out,
                        std::string& error) {
    Result<Json> doc = JsonFile::Parse(text, where);
    // Syntax errors from the first stage are moved into the result type of the second, so the
    // single check below covers both.
    Result<InputConfig> read = doc ? Read(*doc, where) : Result<InputConfig>(doc.TakeErrors());
    if (!read) {
        error = read.FirstError();
        return false;
    }
    // `out` is touched only here, after everything has succeeded, which keeps the caller's old
    // config on failure.
    out = std::move(*read);
    return true;
}

// Stops at the first problem and returns it alone. Both lists are optional, so an empty object
// gives a config without axes or buttons.
Result<InputConfig> InputConfig::Read(const Json& root, const std::string& file) {
    try {
        if (!root.is_object())
            Fail("", "expected an object with \"axes\" and \"buttons\", got " + KindOf(root));
        InputConfig c;
        // Two sets, so an axis and a button may share a name while two axes may not.
        std::set<std::string> axisNames, buttonNames;
        for (const auto& [field, v] : root.items()) {
            if (field == "axes" || field == "buttons") {
                if (!v.is_array()) Fail("/" + field, "expected a list, got " + KindOf(v));
                for (size_t i = 0; i < v.size(); ++i) {
                    const std::string l = "/" + field + "/" + std::to_string(i);
                    if (field == "axes")
                        c.axes.push_back(ParseAxis(v[i], l, axisNames));
                    else
                        c.buttons.push_back(ParseButton(v[i], l, buttonNames));
                }
            } else {
                Fail("/" + field, "unknown field (the file has \"axes\" and \"buttons\")");
            }
        }
        return c;
    } catch (const ParseError& e) {
        ContentError error;
        error.file = file;
        // A failure at the root has no path, so it is shown as "/".
        error.pointer = e.location.empty() ? "/" : e.location;
        error.hasPointer = true;
        error.message = e.reason;
        return error;
    } catch (const json::exception& e) {
        // Exceptions of the JSON library carry no location from the helpers, so the error names
        // the file but sets no pointer.
        ContentError error;
        error.file = file;
        error.message = JsonText::CleanError(e.what());
        return error;
    }
}

// The path doubles as the `where` of Parse, so read errors and content errors both name the file.
bool InputConfig::LoadFile(const std::string& path, InputConfig& out, std::string& error) {
    TextFile::Result read = TextFile::Read(path, 16u << 20);
    if (!read.ok()) {
        error = path + (read.status == TextFile::Status::Missing ? ": cannot be read" : ": " + read.reason);
        return false;
    }
    return Parse(read.text, path, out, error);
}

}  // namespace engine
