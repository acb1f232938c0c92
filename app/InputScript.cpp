// Parsing, checking and writing input timelines.
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kosmara::app {
namespace {

using nlohmann::json;

std::string Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

bool IsNumber(const json& j) {
    return j.is_number() && std::isfinite(j.get<double>());
}

// Fills `e` from one event object; returns the reason it is malformed, or empty.
std::string ReadEvent(const json& j, InputEvent& e) {
    if (!j.is_object()) return "an event must be an object";
    if (!j.contains("at") || !IsNumber(j["at"])) return "\"at\" must be a number of seconds";
    e.at = j["at"].get<double>();
    if (e.at < 0) return "\"at\" must not be negative";
    static const char* kinds[] = {"click", "key", "hold", "release", "axis", "pointer", "damage"};
    int found = 0;
    for (const char* k : kinds)
        found += j.contains(k) ? 1 : 0;
    if (found != 1) return "an event needs exactly one of click, key, hold, release, axis, pointer, damage";
    auto needName = [&](const char* key) -> std::string {
        if (!j[key].is_string() || j[key].get<std::string>().empty())
            return std::string("\"") + key + "\" must be a non-empty name";
        e.name = j[key].get<std::string>();
        return {};
    };
    auto readFor = [&](bool required) -> std::string {
        if (!j.contains("for")) return required ? "\"for\" (seconds) is required" : "";
        if (!IsNumber(j["for"]) || j["for"].get<double>() < 0) return "\"for\" must be a non-negative number";
        e.duration = j["for"].get<double>();
        e.timed = true;
        return {};
    };
    std::string err;
    if (j.contains("click")) {
        e.kind = InputEvent::Kind::Click;
        err = needName("click");
    } else if (j.contains("key")) {
        e.kind = InputEvent::Kind::Key;
        err = needName("key");
    } else if (j.contains("hold")) {
        e.kind = InputEvent::Kind::Hold;
        err = needName("hold");
        if (err.empty()) err = readFor(true);
    } else if (j.contains("release")) {
        e.kind = InputEvent::Kind::Release;
        err = needName("release");
    } else if (j.contains("axis")) {
        e.kind = InputEvent::Kind::Axis;
        err = needName("axis");
        if (err.empty() && (!j.contains("value") || !IsNumber(j["value"])))
            err = "\"value\" must be a number";
        if (err.empty()) e.value = j["value"].get<float>();
        if (err.empty()) err = readFor(false);
    } else if (j.contains("pointer")) {
        e.kind = InputEvent::Kind::Pointer;
        const json& p = j["pointer"];
        if (!p.is_array() || p.size() != 2 || !IsNumber(p[0]) || !IsNumber(p[1]))
            return "\"pointer\" must be [x, y] in screen pixels";
        e.pointer = engine::Vector2(p[0].get<float>(), p[1].get<float>());
        if (j.contains("press")) {
            if (!j["press"].is_boolean()) return "\"press\" must be true or false";
            e.press = j["press"].get<bool>();
        }
    } else {
        e.kind = InputEvent::Kind::Damage;
        const json& d = j["damage"];
        if (!d.is_number_integer() || d.get<int64_t>() < INT32_MIN || d.get<int64_t>() > INT32_MAX)
            return "\"damage\" must be a 32-bit whole number";
        e.damage = static_cast<int>(d.get<int64_t>());
        if (!j.contains("tag") || !j["tag"].is_string() || j["tag"].get<std::string>().empty())
            return "\"tag\" must name the tag of the objects to damage";
        e.name = j["tag"].get<std::string>();
    }
    if (!err.empty()) return err;
    static const char* known[] = {"at",      "click",  "key", "hold", "release", "axis",
                                  "pointer", "damage", "tag", "for",  "value",   "press"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
            return "unknown key \"" + it.key() + "\"";
    return {};
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file,
                                              std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = file + ": expected a JSON array of events";
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < doc.size(); ++i) {
        InputEvent e;
        std::string reason = ReadEvent(doc[i], e);
        if (!reason.empty()) {
            error = file + ": event " + std::to_string(i) + ": " + reason;
            return std::nullopt;
        }
        script.events.push_back(std::move(e));
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

std::string InputScript::ToJson() const {
    std::string out = "[\n";
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        std::string line = "  {\"at\": " + Num(e.at);
        const std::string name = json(e.name).dump();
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
                if (e.timed) line += ", \"for\": " + Num(e.duration);
                break;
            case InputEvent::Kind::Pointer:
                line += ", \"pointer\": [" + Num(e.pointer.x) + ", " + Num(e.pointer.y) + "]";
                if (e.press) line += std::string(", \"press\": ") + (*e.press ? "true" : "false");
                break;
            case InputEvent::Kind::Damage:
                line += ", \"damage\": " + std::to_string(e.damage) + ", \"tag\": " + name;
                break;
        }
        line += "}";
        out += line + (i + 1 < events.size() ? ",\n" : "\n");
    }
    return out + "]\n";
}

}  // namespace kosmara::app
