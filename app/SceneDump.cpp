// Scene objects and their components' fields to JSON.
#include "app/SceneDump.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/FieldJson.h"
#include "engine/content/FieldReader.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace kosmara::app {
namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float (0.1f prints as 0.1, not 0.100000001).
double Shortest(float f) {
    if (!std::isfinite(f)) return f;  // written as null
    if (f == 0) return 0;             // no "-0.0"
    char buf[64];
    // to_chars adds no terminating zero, which strtod needs, so one is put at the end; the
    // shortest text of a float leaves ample room for it.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    *end = '\0';
    // Gives the double nearest to the short text, which JSON prints as 0.1. Widening 0.1f directly
    // would print 0.10000000149011612.
    return std::strtod(buf, nullptr);
}

Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values)
        a.push_back(Shortest(v));
    return a;
}

Json Of(const engine::Vector3& v) {
    return Floats({v.x, v.y, v.z});
}

Json Of(const engine::Quaternion& q) {
    return Floats({q.x, q.y, q.z, q.w});
}

// Turns objects into JSON and also serves as the style passed to FieldToJson, which is why the
// conversion methods below are public.
class Dumper {
public:
    explicit Dumper(engine::World& world) : resources_(world.resources()) {}

    // Appends this object, then its children, to one flat list, so a parent always precedes its
    // descendants. The hierarchy survives only in the paths, such as "Root/Child"; siblings of the
    // same name get the same path.
    void Object(engine::SceneObject& o, const std::string& path, Json& out) {
        const engine::Transform& t = o.transform();
        Json j = Json::object();
        j["path"] = path;
        j["name"] = o.name();
        j["tag"] = o.tag();
        j["layer"] = o.layer();
        j["active"] = o.activeSelf();
        // Differs from "active" when an ancestor is off: a child that is on under an inactive
        // parent shows true, then false.
        j["activeInHierarchy"] = o.activeInHierarchy();
        j["position"] = Of(t.position());
        j["rotation"] = Of(t.rotation());
        j["euler"] = Of(t.eulerAngles());
        j["localPosition"] = Of(t.localPosition());
        j["localRotation"] = Of(t.localRotation());
        j["localEuler"] = Of(t.localEulerAngles());
        j["localScale"] = Of(t.localScale());
        Json components = Json::array();
        for (size_t i = 1; i < o.components().size(); ++i)  // 0 is the transform, written above
            components.push_back(Component(*o.components()[i]));
        j["components"] = std::move(components);
        out.push_back(std::move(j));
        for (engine::Transform* c : t.children())
            Object(c->object(), path + "/" + c->object().name(), out);
    }

private:
    Json Component(engine::Component& c) {
        Json j = Json::object();
        j["type"] = engine::FieldReader::TypeName(c.type());
        const bool behaviour = c.type().IsA(engine::Behaviour::StaticType());
        // A component that is not a Behaviour has no enabled flag and is shown as enabled. The
        // type test must come first, since the cast is valid only for a Behaviour.
        j["enabled"] = !behaviour || static_cast<engine::Behaviour&>(c).enabled();
        engine::FieldList fields;
        c.Fields(fields);
        Json values = Json::object();
        for (const auto& [name, f] : fields.fields)
            values[name] = engine::FieldToJson<Json>(f, *this);
        j["fields"] = std::move(values);
        return j;
    }

public:
    // The conversion's style for dumps: floats in shortest form with no -0, non-finite numbers as null,
    // rotations as quaternions.
    Json Float(float v) const { return Shortest(v); }
    // JSON has no NaN or infinity, so they become null.
    Json Double(double v) const { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    Json Rotation(const engine::Quaternion& q) const { return Of(q); }
    Json Reference(const engine::FieldRef& f) { return Reference(f.AsRef()); }

private:
    // An object's path in the scene (or within its template), a template's resource path, an asset's name.
    Json Reference(const engine::RefBase& r) {
        // Tries an asset first, then an object, then a component, which stands for the object it
        // sits on. An empty reference, or a target of another kind, gives null.
        engine::Object* target = r.GetObject();
        if (!target) return nullptr;
        if (auto* a = dynamic_cast<engine::Asset*>(target)) return a->name;
        const engine::SceneObject* o = dynamic_cast<engine::SceneObject*>(target);
        if (!o)
            if (auto* c = dynamic_cast<engine::Component*>(target)) o = &c->object();
        if (!o) return nullptr;
        // A non-empty path from the resources marks part of a template; otherwise the object's
        // path in its hierarchy is used.
        std::string path = resources_.PathOf(*o);
        return path.empty() ? o->Path() : path;
    }

    engine::Resources& resources_;
};

bool IsScalar(const Json& j) {
    return !j.is_object() && !j.is_array();
}

// Indented like dump(2), except that a list of plain values stays on one line: a pose reads
// "position": [0.0, 1.5, -3.0], and a dump of a large scene stays a few lines per object.
void Print(const Json& j, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent), ' ');
    if (j.is_object()) {
        // Without this case an empty object would spread over two lines.
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // Dumping the key as JSON adds the quotes and escapes special characters.
            out += pad + "  " + Json(it.key()).dump() + ": ";
            Print(it.value(), indent + 2, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (j.is_array()) {
        // all_of is true for an empty array, so that prints as "[]". A list of vectors fails the
        // test and gets one line per vector, each kept whole by the recursive call.
        if (std::all_of(j.begin(), j.end(), IsScalar)) {
            out += "[";
            for (size_t i = 0; i < j.size(); ++i)
                out += (i ? ", " : "") + j[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad + "  ";
            Print(j[i], indent + 2, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else {
        out += j.dump();
    }
}

}  // namespace

std::string SceneDump::Write(engine::World& world) {
    Json j = Json::object();
    j["scene"] = world.scenes().ActiveName();
    // Rounded to a millionth, as in the run summary, to hide the rounding of summed frame lengths.
    j["time"] = std::round(world.time().nowPrecise() * 1e6) / 1e6;
    j["frame"] = world.time().frameCount();
    Json objects = Json::array();
    Dumper d(world);
    // Only roots are listed here; Object reaches everything below them.
    for (engine::SceneObject* root : world.roots())
        d.Object(*root, root->name(), objects);
    j["objects"] = std::move(objects);
    std::string out;
    Print(j, 0, out);
    return out + "\n";
}

int64_t SceneDump::CountObjects(const engine::World& world) {
    int64_t n = 0;
    // A lambda cannot name itself, so it is passed to itself as `self`. It follows the same roots
    // and children as Dumper::Object, which keeps the count equal to the entries of a dump.
    auto count = [&n](auto& self, const engine::Transform& t) -> void {
        ++n;
        for (const engine::Transform* c : t.children())
            self(self, *c);
    };
    for (const engine::SceneObject* root : world.roots())
        count(count, root->transform());
    return n;
}

std::string SceneDump::TimedPath(const std::string& path, double gameSeconds) {
    const std::filesystem::path p(path);
    char stamp[40];
    // Zero-padded to eight characters, so names sort by time up to 9999.999 s. A longer time such
    // as 12345.678 just takes more room.
    std::snprintf(stamp, sizeof stamp, "-%08.3f", gameSeconds);
    // Only the last extension is split off: "out/a.b.json" at 10 s becomes
    // "out/a.b-0010.000.json", and a name without one simply ends in the stamp.
    std::filesystem::path name = p.stem();
    name += stamp;
    name += p.extension();
    return (p.parent_path() / name).string();
}

}  // namespace kosmara::app
