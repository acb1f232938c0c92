// Parsing, checking and writing input timelines.
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/TextFile.h"
#include "engine/data/JsonText.h"

namespace kosmara::app {
namespace {

using engine::Json;
using nlohmann::json;

// Seventeen significant digits bring any finite double back unchanged when the text is parsed
// again, at the price of looks: 0.1 is written as 0.10000000000000001. The longest such text is 24
// characters, well within the buffer.
std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Whole numbers pass as well as fractions. Infinities and NaN are refused here, so the range
// checks in ReadEvent compare finite values only and the sort by time has a proper order.
bool IsNumber(const Json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// A name as it appears in a message: quoted, control bytes escaped, shortened when long.
std::string Shown(const std::string& name) {
    return "\"" + engine::TextFile::Printable(name, 60) + "\"";
}

// One row of the event grammar: the key whose presence selects the kind, and the extra fields that
// kind accepts. Whether an extra field is required is decided in ReadEvent, not here.
struct KindForm {
    const char* key;
    InputEvent::Kind kind;
    std::vector<const char*> fields;  // besides "at" and the kind's own key
};

// The table is built once, on first use. A new kind needs a row here, a case in ReadEvent and one
// in ToJson, and its key in the "exactly one of" message; a new extra field must also join the
// `known` list.
const std::vector<KindForm>& Forms() {
    static const std::vector<KindForm> forms = {
        {"click", InputEvent::Kind::Click, {}},
        {"key", InputEvent::Kind::Key, {}},
        {"hold", InputEvent::Kind::Hold, {"for"}},
        {"release", InputEvent::Kind::Release, {}},
        {"axis", InputEvent::Kind::Axis, {"value", "for"}},
        {"pointer", InputEvent::Kind::Pointer, {"press"}},
        {"damage", InputEvent::Kind::Damage, {"tag"}},
        {"keyDown", InputEvent::Kind::KeyDown, {}},
        {"keyUp", InputEvent::Kind::KeyUp, {}},
        {"mouseDown", InputEvent::Kind::MouseDown, {}},
        {"mouseUp", InputEvent::Kind::MouseUp, {}},
        {"scroll", InputEvent::Kind::Scroll, {}},
        {"padDown", InputEvent::Kind::PadDown, {}},
        {"padUp", InputEvent::Kind::PadUp, {}},
        {"padAxis", InputEvent::Kind::PadAxis, {"value"}},
        {"touchBegin", InputEvent::Kind::TouchBegin, {"position"}},
        {"touchMove", InputEvent::Kind::TouchMove, {"position"}},
        {"touchEnd", InputEvent::Kind::TouchEnd, {"position"}},
        {"screen", InputEvent::Kind::Screen, {}},
        {"mainMenu", InputEvent::Kind::MainMenu, {}},
        {"end", InputEvent::Kind::End, {}},
    };
    return forms;
}

// Fills `e` from one event object; returns the reason it is malformed, or empty.
std::string ReadEvent(const Json& j, InputEvent& e) {
    if (!j.is_object()) return "an event must be an object";
    // The time is checked before the kind is known, since every kind needs it. The presence test
    // has to come first because at() throws on a missing key.
    if (!j.contains("at") || !IsNumber(j.at("at"))) return "\"at\" must be a number of seconds";
    e.at = j.at("at").get<double>();
    if (e.at < 0) return "\"at\" must not be negative";
    const KindForm* form = nullptr;
    int found = 0;
    // The search goes on after a match so that a second kind is counted too: an event with both
    // "click" and "key" gives 2 and one with neither gives 0, and both are refused instead of one
    // kind winning by table order.
    for (const KindForm& f : Forms())
        if (j.contains(f.key)) {
            form = &f;
            ++found;
        }
    if (found != 1)
        return "an event needs exactly one of click, key, hold, release, axis, pointer, damage, keyDown, "
               "keyUp, mouseDown, mouseUp, scroll, padDown, padUp, padAxis, touchBegin, touchMove, touchEnd, "
               "screen, "
               "mainMenu, end";
    e.kind = form->kind;
    // Every other field must be one this kind reads: a misplaced "for" or "value" would be ignored.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "at" || k == form->key) continue;
        if (std::find_if(form->fields.begin(), form->fields.end(), [&](const char* f) { return k == f; }) !=
            form->fields.end())
            continue;
        // A field that some other kind reads gets a more helpful message than a misspelt one:
        // "for" in a click is told it does not belong to a click event, while "fro" is an unknown
        // key. The article follows the kind's first letter, as in "an axis event".
        static const char* known[] = {"tag", "for", "value", "press", "position"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* f) { return k == f; }) !=
            std::end(known))
            return "\"" + k + "\" does not belong to " +
                   (std::string_view("aeiou").find(form->key[0]) != std::string_view::npos ? "an " : "a ") +
                   form->key + " event";
        return "unknown key " + Shown(k);
    }
    // Stores the string under `key` as the event's name and returns the complaint, or empty on
    // success, as the helpers below do. The key is known to be present, as it is the one that
    // selected the form.
    auto needName = [&](const char* key) -> std::string {
        const Json& v = j.at(key);
        if (!v.is_string() || v.get<std::string>().empty())
            return std::string("\"") + key + "\" must be a non-empty name";
        e.name = v.get<std::string>();
        return {};
    };
    // [x, y] in screen pixels, finite as floats too: 1e300 pixels would become an infinite position.
    auto readPosition = [&](const Json& p) {
        auto coordinate = [](const Json& c) {
            return IsNumber(c) && std::fabs(c.get<double>()) <= std::numeric_limits<float>::max();
        };
        // The size is tested before the elements are touched, and nothing is stored in the event
        // until both coordinates have passed.
        if (!p.is_array() || p.size() != 2 || !coordinate(p[0]) || !coordinate(p[1])) return false;
        e.pointer = engine::Vector2(p[0].get<float>(), p[1].get<float>());
        return true;
    };
    // The range is checked on the double, before narrowing, so a value just above 1 is refused
    // rather than rounded to 1 as a float. Both ends, -1 and 1, are allowed.
    auto readValue = [&]() -> std::string {
        if (!j.contains("value") || !IsNumber(j.at("value"))) return "\"value\" must be a number";
        const double v = j.at("value").get<double>();
        if (v < -1 || v > 1) return "\"value\" must be from -1 to 1, not " + Num(v);
        e.value = static_cast<float>(v);
        return {};
    };
    // `timed` keeps an absent "for" apart from "for": 0, which both leave a duration of zero if
    // that is its initial value; an axis without "for" passes with `timed` untouched, while a hold
    // without it is an error.
    auto readFor = [&](bool required) -> std::string {
        if (!j.contains("for")) return required ? "\"for\" (seconds) is required" : "";
        const Json& v = j.at("for");
        if (!IsNumber(v) || v.get<double>() < 0) return "\"for\" must be a non-negative number";
        e.duration = v.get<double>();
        e.timed = true;
        return {};
    };
    switch (e.kind) {
        case InputEvent::Kind::Click:
        case InputEvent::Kind::Key:
        case InputEvent::Kind::Release:
            return needName(form->key);
        case InputEvent::Kind::Hold:
            if (std::string err = needName("hold"); !err.empty()) return err;
            return readFor(true);
        case InputEvent::Kind::Axis: {
            if (std::string err = needName("axis"); !err.empty()) return err;
            if (std::string err = readValue(); !err.empty()) return err;
            return readFor(false);
        }
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
        case InputEvent::Kind::PadDown:
        case InputEvent::Kind::PadUp:
            return needName(form->key);
        case InputEvent::Kind::PadAxis:
            if (std::string err = needName("padAxis"); !err.empty()) return err;
            return readValue();
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp: {
            const Json& b = j.at(form->key);
            // Fractions are refused even when whole in value: 1.0 is not an integer to the JSON
            // library. The range is tested on 64 bits, before the cast to int could drop the high
            // ones.
            if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 2)
                return std::string("\"") + form->key + "\" must be a mouse button: 0 left, 1 right, 2 middle";
            e.button = static_cast<int>(b.get<int64_t>());
            return {};
        }
        case InputEvent::Kind::Scroll: {
            const Json& n = j.at("scroll");
            // Either direction is allowed, and so are fractions of a notch. The bound keeps the
            // value far inside what a float can hold.
            if (!IsNumber(n) || std::fabs(n.get<double>()) > 1e6)
                return "\"scroll\" must be a number of notches";
            e.value = n.get<float>();
            return {};
        }
        case InputEvent::Kind::TouchBegin:
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchEnd: {
            const Json& id = j.at(form->key);
            if (!id.is_number_integer() || id.get<int64_t>() < INT32_MIN || id.get<int64_t>() > INT32_MAX)
                return std::string("\"") + form->key + "\" must be a finger id (a 32-bit whole number)";
            // The finger id shares the `button` field with the mouse events, and ToJson writes it
            // back from there. Unlike "press" for the pointer, "position" is required for all
            // three touch events, the end included.
            e.button = static_cast<int>(id.get<int64_t>());
            if (!j.contains("position") || !readPosition(j.at("position")))
                return "\"position\" must be [x, y] in screen pixels";
            return {};
        }
        case InputEvent::Kind::Screen: {
            const Json& size = j.at("screen");
            auto side = [](const Json& v) {
                return v.is_number_integer() && v.get<int64_t>() >= 1 && v.get<int64_t>() <= 16384;
            };
            if (!size.is_array() || size.size() != 2 || !side(size[0]) || !side(size[1]))
                return "\"screen\" must be [width, height] in pixels, each from 1 to 16384";
            // The size travels in the `pointer` field. Whole numbers up to 16384 are exact in a
            // float, so ToJson gets the same integers back when it casts them.
            e.pointer = engine::Vector2(size[0].get<float>(), size[1].get<float>());
            return {};
        }
        case InputEvent::Kind::MainMenu:
        case InputEvent::Kind::End:
            // These kinds carry no data, so the value must be true: "end": false is refused rather
            // than taken as an end or quietly ignored.
            if (!j.at(form->key).is_boolean() || !j.at(form->key).get<bool>())
                return std::string("\"") + form->key + "\" must be true";
            return {};
        case InputEvent::Kind::Pointer: {
            const Json& p = j.at("pointer");
            if (!readPosition(p)) return "\"pointer\" must be [x, y] in screen pixels";
            // Leaving "press" out is not the same as false: the field then stays unset, and ToJson
            // writes it only when it was given.
            if (j.contains("press")) {
                if (!j.at("press").is_boolean()) return "\"press\" must be true or false";
                e.press = j.at("press").get<bool>();
            }
            return {};
        }
        case InputEvent::Kind::Damage: {
            const Json& d = j.at("damage");
            // Unsigned values are compared as unsigned: a huge one must not wrap to a negative one.
            const bool fits =
                d.is_number_unsigned()
                    ? d.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                    : d.is_number_integer() && d.get<int64_t>() >= INT32_MIN && d.get<int64_t>() <= INT32_MAX;
            // A number with a fraction part or an exponent is a float to the JSON library and
            // fails here, even 5.0. Negative damage is accepted down to the 32-bit minimum.
            if (!fits) return "\"damage\" must be a 32-bit whole number";
            e.damage = static_cast<int>(d.get<int64_t>());
            if (!j.contains("tag") || !j.at("tag").is_string() || j.at("tag").get<std::string>().empty())
                return "\"tag\" must name the tag of the objects to damage";
            // The tag is kept in `name`, the field other kinds use for a key, button or axis;
            // ToJson puts it back under "tag".
            e.name = j.at("tag").get<std::string>();
            return {};
        }
    }
    return {};
}

// Which element of the top-level array byte `offset` lies in, or -1 outside one: a syntax error is
// reported with the event it broke.
long EventAt(std::string_view text, size_t offset) {
    // Only commas at depth 1 separate events; those inside an event are at depth 2 or more. In
    // [{"at": 1, "key": "a"}, {"at": }] the second comma moves the index to 1, so a fault at the
    // last brace belongs to event 1.
    int depth = 0;
    long index = -1;
    bool inString = false, escape = false;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const char c = text[i];
        // Brackets and commas inside a string are text, not structure. The escape flag lasts for
        // one character, so \" does not close the string, while in \\" the second backslash is
        // used up and the quote does.
        if (inString) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth == 1 && c == '[') index = 0;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            ++index;
        }
    }
    // Past the array's closing bracket the depth is back to 0, so stray text after it is not
    // blamed on the last event.
    return depth >= 1 ? index : -1;
}

size_t OffsetOf(std::string_view text, int line, int column) {
    size_t i = 0;
    for (int l = 1; l < line && i < text.size(); ++i)
        if (text[i] == '\n') ++l;
    for (int c = 1; c < column && i < text.size(); ++c) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;  // columns count characters, not bytes
    }
    return i;
}

}  // namespace

// All or nothing: the first malformed event ends the parse with its index and reason in `error`,
// and no partial script is returned. `file` only names the source in messages; it is not opened
// here.
std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file,
                                              std::string& error) {
    const std::string shownFile = engine::TextFile::Printable(file);
    Json doc;
    engine::ContentError bad;
    if (!engine::JsonText::Parse(text, file, doc, bad)) {
        std::string why = bad.message;
        if (const size_t cut = why.find("; content files"); cut != std::string::npos) why.erase(cut);
        error = shownFile + ": ";
        // A line number above zero means the text itself could not be read at that place, so the
        // event is worked out from the raw text, there being no document to look in. Otherwise the
        // pointer into the document, if there is one, gives the place.
        if (bad.line > 0) {
            const long event = EventAt(text, OffsetOf(text, bad.line, bad.column));
            if (event >= 0) error += "event " + std::to_string(event) + ": ";
            error += "line " + std::to_string(bad.line) + ", column " + std::to_string(bad.column) + ": ";
        } else if (bad.hasPointer) {
            error += "at " + engine::TextFile::Printable(bad.pointer, 60) + ": ";
        }
        error += why;
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = shownFile + ": expected a JSON array of events";
        return std::nullopt;
    }
    InputScript script;
    script.events.reserve(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        InputEvent e;
        // The index is taken before the sort below, so it still tells the event's place in the
        // file after events have been reordered.
        e.source = static_cast<int>(i);
        std::string reason = ReadEvent(doc[i], e);
        if (!reason.empty()) {
            error = shownFile + ": event " + std::to_string(i) + ": " + reason;
            return std::nullopt;
        }
        script.events.push_back(std::move(e));
    }
    // Events at the same time must keep their file order, since a keyDown and a keyUp both at 2
    // seconds mean something else when swapped. A plain sort would not promise that.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
    return script;
}

// A file that cannot be read, or that the reader refuses under the size limit, is reported with
// its path in the same `error` that Parse uses, so callers handle one kind of failure.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    engine::TextFile::Result file = engine::TextFile::Read(path, kMaxFileBytes);
    if (!file.ok()) {
        error = engine::TextFile::Printable(path) + ": " + file.reason;
        return std::nullopt;
    }
    return Parse(file.text, path, error);
}

// The first match is the earliest end because Parse leaves the events sorted by time; a list
// filled in another way must be in order too. The -1 for "no end" cannot be mistaken for a time,
// as Parse refuses negative ones.
double InputScript::EndTime() const {
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::End) return e.at;
    return -1;
}

// Writes one event per line in the order held, in the form ReadEvent accepts. `source` is not
// written, so after reading the text back it counts places in the new text. An empty script gives
// an empty array.
std::string InputScript::ToJson() const {
    std::string out = "[\n";
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        std::string line = "  {\"at\": " + Num(e.at);
        // Dumping through the JSON library adds the quotes and escapes, so a quote or backslash in
        // a name cannot break the line. It is done for every event, though kinds without a name do
        // not use it.
        const std::string name = json(e.name).dump();
        // There is no default: a kind lacking a case would be written with "at" alone, which
        // ReadEvent refuses for having no kind.
        switch (e.kind) {
            case InputEvent::Kind::Click:
                line += ", \"click\": " + name;
                break;
            case InputEvent::Kind::Key:
                line += ", \"key\": " + name;
                break;
            case InputEvent::Kind::Hold:
                line += ", \"hold\": " + name + ", \"for\": " + Num(e.duration);
                break;
            case InputEvent::Kind::Release:
                line += ", \"release\": " + name;
                break;
            case InputEvent::Kind::Axis:
                line += ", \"axis\": " + name + ", \"value\": " + Num(e.value);
                // Tests `timed` rather than the duration, so a "for" of 0 survives the round trip
                // and an axis without one does not gain it.
                if (e.timed) line += ", \"for\": " + Num(e.duration);
                break;
            case InputEvent::Kind::Pointer:
                line += ", \"pointer\": [" + Num(e.pointer.x) + ", " + Num(e.pointer.y) + "]";
                if (e.press) line += std::string(", \"press\": ") + (*e.press ? "true" : "false");
                break;
            case InputEvent::Kind::Damage:
                line += ", \"damage\": " + std::to_string(e.damage) + ", \"tag\": " + name;
                break;
            case InputEvent::Kind::KeyDown:
                line += ", \"keyDown\": " + name;
                break;
            case InputEvent::Kind::KeyUp:
                line += ", \"keyUp\": " + name;
                break;
            case InputEvent::Kind::MouseDown:
                line += ", \"mouseDown\": " + std::to_string(e.button);
                break;
            case InputEvent::Kind::MouseUp:
                line += ", \"mouseUp\": " + std::to_string(e.button);
                break;
            case InputEvent::Kind::Scroll:
                line += ", \"scroll\": " + Num(e.value);
                break;
            case InputEvent::Kind::PadDown:
                line += ", \"padDown\": " + name;
                break;
            case InputEvent::Kind::PadUp:
                line += ", \"padUp\": " + name;
                break;
            case InputEvent::Kind::PadAxis:
                line += ", \"padAxis\": " + name + ", \"value\": " + Num(e.value);
                break;
            case InputEvent::Kind::TouchBegin:
            case InputEvent::Kind::TouchMove:
            case InputEvent::Kind::TouchEnd:
                line += std::string(", \"") +
                        (e.kind == InputEvent::Kind::TouchBegin  ? "touchBegin"
                         : e.kind == InputEvent::Kind::TouchMove ? "touchMove"
                                                                 : "touchEnd") +
                        "\": " + std::to_string(e.button) + ", \"position\": [" + Num(e.pointer.x) + ", " +
                        Num(e.pointer.y) + "]";
                break;
            case InputEvent::Kind::Screen:
                line += ", \"screen\": [" + std::to_string(static_cast<int>(e.pointer.x)) + ", " +
                        std::to_string(static_cast<int>(e.pointer.y)) + "]";
                break;
            case InputEvent::Kind::MainMenu:
                line += ", \"mainMenu\": true";
                break;
            case InputEvent::Kind::End:
                line += ", \"end\": true";
                break;
        }
        line += "}";
        // JSON allows no comma after the last element, hence the test for a following event.
        out += line + (i + 1 < events.size() ? ",\n" : "\n");
    }
    return out + "]\n";
}

}  // namespace kosmara::app
