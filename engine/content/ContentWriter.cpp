// Tree to content JSON. Defaults (untagged, layer 0, active, origin, no rotation, unit scale, enabled)
// are left out so a description shows what is particular about the object.
#include "engine/content/ContentWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "engine/content/FieldJson.h"
#include "engine/content/FieldReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

namespace engine {
namespace {

// The shortest decimal that reads back as the same float, so 0.1f is written as 0.1.
double Shortest(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return f;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// Euler angles read back from a quaternion carry float noise (9.999998 for 10); a ten-thousandth of a
// degree is far below what content means, and rounding keeps descriptions stable across round trips.
Json Angles(const Vector3& e) {
    Json a = Json::array();
    for (float v : {e.x, e.y, e.z}) {
        double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
        if (r == 0 || r == 360) r = 0;  // no "-0.0", and 360 is 0
        a.push_back(r);
    }
    return a;
}

Json Floats(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values)
        a.push_back(Shortest(v));
    return a;
}

class Writer {
public:
    Writer(const std::vector<const SceneObject*>& roots, const Resources* resources) : resources_(resources) {
        for (const SceneObject* r : roots)
            IndexPaths(*r, r->name());
    }

    Json Object(const SceneObject& o) {
        Json j = Json::object();
        j["name"] = o.name();
        if (o.tag() != "Untagged") j["tag"] = o.tag();
        if (o.layer() != 0) j["layer"] = o.layer();
        if (!o.activeSelf()) j["active"] = false;
        const Transform& t = o.transform();
        const Vector3 p = t.localPosition();
        if (p != Vector3::zero()) j["position"] = Floats({p.x, p.y, p.z});
        const Quaternion q = t.localRotation();
        if (!(q.x == 0 && q.y == 0 && q.z == 0)) {
            j["rotation"] = Angles(q.EulerAngles());
        }
        const Vector3 s = t.localScale();
        if (s != Vector3::one()) j["scale"] = Floats({s.x, s.y, s.z});
        Json comps = Json::array();
        for (size_t i = 1; i < o.components().size(); ++i)
            comps.push_back(Component(*o.components()[i]));
        if (!comps.empty()) j["components"] = std::move(comps);
        Json children = Json::array();
        for (const Transform* c : t.children())
            children.push_back(Object(c->object()));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

private:
    void IndexPaths(const SceneObject& o, const std::string& path) {
        paths_[&o] = path;
        for (const Transform* c : o.transform().children())
            IndexPaths(c->object(), path + "/" + c->object().name());
    }

    Json Component(engine::Component& c) {
        Json j = Json::object();
        j["type"] = FieldReader::TypeName(c.type());
        if (c.type().IsA(Behaviour::StaticType()) && !static_cast<Behaviour&>(c).enabled())
            j["enabled"] = false;
        FieldList fields;
        c.Fields(fields);
        for (const auto& [name, f] : fields.fields)
            j[name] = FieldToJson<Json>(f, *this);
        return j;
    }

public:
    // The conversion's style for content: floats in shortest form, rotations as Euler angles.
    Json Float(float v) const { return Shortest(v); }
    Json Double(double v) const { return v; }
    Json Rotation(const Quaternion& q) const { return Angles(q.EulerAngles()); }
    Json Reference(const FieldRef& f) { return Reference(f.AsRef(), *f.refType); }

private:
    // {"ref": path} inside the tree, {"template": path} for a cached template, else {"outside": path}.
    Json Place(const SceneObject& o) {
        if (auto it = paths_.find(&o); it != paths_.end()) return Json{{"ref", it->second}};
        if (resources_) {
            std::string path = resources_->PathOf(o);
            if (!path.empty()) return Json{{"template", path}};
        }
        return Json{{"outside", o.Path()}};
    }

    Json Reference(const RefBase& r, const TypeInfo& fieldType) {
        engine::Object* target = r.GetObject();
        if (!target) return nullptr;
        if (auto* a = dynamic_cast<Asset*>(target)) return Json{{"asset", a->name}};
        if (auto* o = dynamic_cast<SceneObject*>(target)) return Place(*o);
        auto* c = dynamic_cast<engine::Component*>(target);
        if (!c) return nullptr;
        const SceneObject& owner = c->object();
        Json j = Place(owner);
        // Name the component only when the field's type alone does not single it out.
        size_t ofFieldType = 0;
        for (const auto& other : owner.components())
            ofFieldType += other->type().IsA(fieldType) ? 1 : 0;
        if (ofFieldType == 1) return j;
        j["component"] = FieldReader::TypeName(c->type());
        size_t index = 0, count = 0;
        for (const auto& other : owner.components()) {
            if (!other->type().IsA(c->type())) continue;
            if (other.get() == c) index = count;
            ++count;
        }
        if (count > 1) j["index"] = index;
        return j;
    }

    const Resources* resources_;
    std::unordered_map<const SceneObject*, std::string> paths_;
};

}  // namespace

Json ContentWriter::Write(const SceneObject& root) const {
    return Writer({&root}, resources_).Object(root);
}

Json ContentWriter::WriteScene(const std::vector<const SceneObject*>& roots) const {
    Writer w(roots, resources_);
    Json list = Json::array();
    for (const SceneObject* r : roots)
        list.push_back(w.Object(*r));
    return list;
}

std::string Describe(const SceneObject& object, const Resources* resources) {
    return ContentWriter(resources).Write(object).dump(2);
}

std::string DescribeScene(const std::vector<const SceneObject*>& roots, const Resources* resources) {
    return ContentWriter(resources).WriteScene(roots).dump(2);
}

}  // namespace engine
