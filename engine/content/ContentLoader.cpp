// Content file to template trees. Order: build every object (instances copied in), then index paths,
// then resolve references, so a reference may point anywhere in the file.
#include "engine/content/ContentLoader.h"

#include "engine/content/Resources.h"
#include "engine/content/TemplateCopy.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Utf8.h"
#include "engine/data/ContentPath.h"
#include "engine/data/JsonPointer.h"

namespace engine {
namespace {

// ApplyComponentKeys fills one of these for each component by passing it to Fields(), then looks
// up every JSON key in it. The list keeps the order in which the component described its fields,
// including any name described twice, so Find and Names both depend on that order.
class CollectFields final : public FieldVisitor {
public:
    std::vector<std::pair<std::string, FieldRef>> fields;
    void Visit(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
    // The returned pointer points into the vector, so it stays valid only until the next Visit
    // adds an entry. Null means the component never described the name, which the caller reports
    // as an unknown field.
    const FieldRef* Find(const std::string& name) const {
        // The last description of a name wins, as a subclass may describe a field again.
        for (size_t i = fields.size(); i-- > 0;)
            if (fields[i].first == name) return &fields[i].second;
        return nullptr;
    }
    std::string Names() const {
        std::string s;
        for (const auto& f : fields)
            s += (s.empty() ? "" : ", ") + f.first;
        return s;
    }
};

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Joins the keys for the unknown-key message; {"tag", "layer"} becomes "tag, layer".
std::string KeyList(std::initializer_list<const char*> keys) {
    std::string s;
    for (const char* k : keys)
        s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

}  // namespace

// The reader shares errors_ and refs_ with the loader. Problems found while reading values
// therefore land in the same list as structural ones, and references met in fields wait in refs_
// until Load resolves them.
ContentLoader::ContentLoader(Resources& resources, std::string file, std::string selfPath)
    : resources_(resources),
      errors_(std::move(file)),
      selfPath_(std::move(selfPath)),
      reader_(errors_, refs_, FieldReader::kAllRefs, &resources.types()) {}

// Parses the text, builds the trees into roots_, indexes them and then resolves the references.
// Text that does not parse returns that single error and builds nothing. Later problems are
// collected instead of stopping at the first, so one load can report many. Load does not reset
// paths_, origin_, refs_, objects_ or tooMany_, so a loader serves one file.
LoadedContent ContentLoader::Load(std::string_view text, ContentKind kind) {
    kind_ = kind;
    LoadedContent out;
    Json doc;
    ContentError parseError;
    if (!JsonText::Parse(text, errors_.file(), doc, parseError)) {
        out.errors.push_back(std::move(parseError));
        return out;
    }
    if (kind == ContentKind::Template) {
        if (!doc.is_object()) {
            errors_.At("", "a template file holds one object {...}, got " + JsonText::Describe(doc));
        } else {
            BuildEntry(doc, "", nullptr);
        }
    } else if (!doc.is_array()) {
        errors_.At("", "a scene file holds a list of root objects [...], got " + JsonText::Describe(doc));
    } else {
        // A bad entry does not end the loop, so later roots are still checked. Only passing the
        // object limit does, as further building would be wasted.
        for (size_t i = 0; i < doc.size() && !tooMany_; ++i)
            BuildEntry(doc[i], JsonPointer::Index("", i), nullptr);
    }
    IndexPaths();
    // This must run while roots_ still owns the trees, because each pending reference is written
    // through r.ref and its target is looked up among the objects in paths_.
    for (const PendingRef& r : refs_)
        Resolve(r);
    out.errors = errors_.Take();
    // A single error withholds all the roots, so the caller gets either the complete content or
    // only errors. The build methods rely on this: after reporting a problem they may leave an
    // object half configured.
    if (out.errors.empty()) out.roots = std::move(roots_);
    roots_.clear();
    return out;
}

// Reports every unknown key, not just the first, each at its own pointer. The build methods ignore
// the result and carry on with the known keys, since the recorded error is enough to make Load
// drop the trees.
bool ContentLoader::CheckKeys(const Json& e, const std::string& p, std::initializer_list<const char*> allowed,
                              const char* what) {
    bool ok = true;
    for (const auto& [key, value] : e.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) {
            errors_.At(JsonPointer::Key(p, key),
                       "unknown key; " + std::string(what) + " has " + KeyList(allowed));
            ok = false;
        }
    }
    return ok;
}

// Checks the limit without counting: BuildObject raises objects_ itself, and BuildInstance passes
// it to the template copy. Exactly kMaxObjects objects are allowed; one more records the error and
// sets tooMany_. After that each call returns false without another message, so the file gets one
// limit error instead of one per remaining object.
bool ContentLoader::CountObject(const std::string& p) {
    if (tooMany_) return false;
    if (objects_ > kMaxObjects) {
        tooMany_ = true;
        errors_.At(p, "the file makes more than " + std::to_string(kMaxObjects) + " objects");
        return false;
    }
    return true;
}

// A missing name counts as success and leaves `name` untouched, so the caller's default stands:
// "GameObject" for a new object, the template's own name for an instance. On a bad name it returns
// false, also leaving `name` as it was.
bool ContentLoader::ReadName(const Json& e, const std::string& p, std::string& name) {
    auto it = e.find("name");
    if (it == e.end()) return true;
    const std::string np = JsonPointer::Key(p, "name");
    if (!it->is_string()) {
        errors_.At(np, "expected a name (a string), got " + JsonText::Describe(*it));
        return false;
    }
    const std::string n = it->get<std::string>();
    if (n.empty()) {
        errors_.At(np, "an object name cannot be empty");
        return false;
    }
    // Path lookup depends on this. A root named "A/B" would otherwise have the same path as a
    // child "B" of a root "A".
    if (n.find('/') != std::string::npos) {
        errors_.At(np, "an object name cannot contain '/', which separates the names of a path");
        return false;
    }
    if (!Utf8Printable(n)) {
        errors_.At(np, "an object name is printable UTF-8 text without control bytes, got \"" +
                           TextFile::Printable(n, 60) + "\"");
        return false;
    }
    name = n;
    return true;
}

// Builds one entry and, through AddChildren, everything nested in it. A null parent makes the
// result a root owned by roots_. The presence of "instance" alone decides the branch, whatever its
// value, so BuildInstance can index that key without looking for it first.
SceneObject* ContentLoader::BuildEntry(const Json& e, const std::string& p, SceneObject* parent) {
    if (!e.is_object()) {
        errors_.At(p, "expected an object {...}, got " + JsonText::Describe(e));
        return nullptr;
    }
    return e.contains("instance") ? BuildInstance(e, p, parent) : BuildObject(e, p, parent);
}

// Creates the object before reading its properties, components and children, so each step works on
// an object already in its tree. Null comes back only when the limit is passed; a bad name or
// property is reported and building goes on, which lets errors deeper in the entry show up in the
// same load.
SceneObject* ContentLoader::BuildObject(const Json& e, const std::string& p, SceneObject* parent) {
    CheckKeys(e, p,
              {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"},
              "an object");
    ++objects_;
    if (!CountObject(p)) return nullptr;
    std::string name = "GameObject";
    ReadName(e, p, name);
    SceneObject* o = nullptr;
    if (parent) {
        o = &SceneObject::CreateChild(*parent, name);
    } else {
        roots_.push_back(SceneObject::CreateTemplate(name));
        o = roots_.back().get();
    }
    // Recorded before the children are built, so that OriginOf can lead a later path error back to
    // this entry.
    origin_[o] = p;
    ApplyProperties(*o, e, p);
    if (auto it = e.find("components"); it != e.end())
        AddComponents(*o, *it, JsonPointer::Key(p, "components"));
    if (auto it = e.find("children"); it != e.end()) AddChildren(*o, *it, JsonPointer::Key(p, "children"));
    return o;
}

// Copies the template's tree, then applies the entry's changes in a fixed order: name and
// properties, overrides, added components, added children. Overrides come before the additions so
// that their paths and type names are matched against what the template supplied. If the template
// has one component of a type and the entry adds a second, an override naming that type still
// finds exactly one.
SceneObject* ContentLoader::BuildInstance(const Json& e, const std::string& p, SceneObject* parent) {
    CheckKeys(e, p,
              {"instance", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
               "children", "overrides"},
              "a template instance");
    const std::string ip = JsonPointer::Key(p, "instance");
    const Json& pathValue = e["instance"];
    if (!pathValue.is_string()) {
        errors_.At(ip, "expected a resource path, got " + JsonText::Describe(pathValue));
        return nullptr;
    }
    const std::string path = pathValue.get<std::string>();
    if (std::string problem = ContentPath::Problem(path); !problem.empty()) {
        errors_.At(ip, "invalid resource path " + Quote(path) + ": " + problem);
        return nullptr;
    }
    if (path == selfPath_) {
        errors_.At(ip, "a template cannot hold an instance of itself");
        return nullptr;
    }
    std::string why;
    const SceneObject* source = resources_.LoadNested(path, why);
    if (!source) {
        errors_.At(ip, "cannot use template " + Quote(path) + ": " + why);
        return nullptr;
    }
    // Checked before copying so that a file already over the limit does no more copying, and again
    // after it because a copy can bring in a whole tree of objects at once.
    if (!CountObject(p)) return nullptr;
    std::unique_ptr<SceneObject> root;
    std::string error;
    SceneObject* o = TemplateCopy::Copy(*source, parent, root, objects_, error);
    // Ownership is taken before o is tested. Moving the unique_ptr does not move the object, so o
    // stays valid.
    if (root) roots_.push_back(std::move(root));
    if (!o) {
        errors_.At(ip, "cannot copy template " + Quote(path) + ": " + error);
        return nullptr;
    }
    if (!CountObject(p)) return nullptr;
    // Only the top of the copy is recorded. The objects below it have no JSON entry of their own,
    // and OriginOf reaches this one by walking up from them.
    origin_[o] = p;
    std::string name = o->name();
    if (ReadName(e, p, name)) o->SetName(name);
    // These values go in before the overrides, so an override for "." wins over the same key on
    // the entry: "layer": 3 here with "layer": 5 under "." ends as 5.
    ApplyProperties(*o, e, p);
    if (auto it = e.find("overrides"); it != e.end())
        ApplyOverrides(*o, *it, JsonPointer::Key(p, "overrides"), path);
    if (auto it = e.find("components"); it != e.end())
        AddComponents(*o, *it, JsonPointer::Key(p, "components"));
    if (auto it = e.find("children"); it != e.end()) AddChildren(*o, *it, JsonPointer::Key(p, "children"));
    return o;
}

// Serves new objects, instances and overrides alike. A missing key changes nothing, so an instance
// keeps the template's value. Each setter runs only after its value was read successfully, so a
// bad value leaves the previous one in place.
void ContentLoader::ApplyProperties(SceneObject& o, const Json& e, const std::string& p) {
    if (auto it = e.find("tag"); it != e.end()) {
        std::string tag;
        const std::string tp = JsonPointer::Key(p, "tag");
        if (reader_.ReadString(*it, tp, tag)) {
            if (tag.empty()) {
                errors_.At(tp, "a tag cannot be empty; objects without a tag are \"Untagged\"");
            } else {
                o.SetTag(tag);
            }
        }
    }
    if (auto it = e.find("layer"); it != e.end()) {
        int32_t layer = 0;
        const std::string lp = JsonPointer::Key(p, "layer");
        if (reader_.ReadInt(*it, lp, layer)) {
            // Both ends are valid: 0 and 31 are set, while -1 and 32 are reported and the layer
            // stays unchanged.
            if (layer < 0 || layer > 31) {
                errors_.At(lp, "a layer is from 0 to 31, got " + it->dump());
            } else {
                o.SetLayer(layer);
            }
        }
    }
    if (auto it = e.find("active"); it != e.end()) {
        bool active = true;
        if (reader_.ReadBool(*it, JsonPointer::Key(p, "active"), active)) o.SetActive(active);
    }
    if (auto it = e.find("position"); it != e.end()) {
        Vector3 v;
        if (reader_.ReadVector3(*it, JsonPointer::Key(p, "position"), v)) o.transform().SetLocalPosition(v);
    }
    if (auto it = e.find("rotation"); it != e.end()) {
        Quaternion q;
        if (reader_.ReadRotation(*it, JsonPointer::Key(p, "rotation"), q)) o.transform().SetLocalRotation(q);
    }
    if (auto it = e.find("scale"); it != e.end()) {
        Vector3 v;
        if (reader_.ReadVector3(*it, JsonPointer::Key(p, "scale"), v)) o.transform().SetLocalScale(v);
    }
}

// Entries are handled in list order, which matters because an entry can configure a component that
// an earlier one brought in. A failing entry does not stop those after it.
void ContentLoader::AddComponents(SceneObject& o, const Json& list, const std::string& p) {
    if (!list.is_array()) {
        errors_.At(p,
                   "expected a list of components [{\"type\": ...}, ...], got " + JsonText::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size(); ++i)
        AddComponent(o, list[i], JsonPointer::Index(p, i));
}

// Checks the type name step by step, so each mistake gets its own message, then finds or adds the
// component and hands its remaining keys to ApplyComponentKeys.
void ContentLoader::AddComponent(SceneObject& o, const Json& e, const std::string& p) {
    if (!e.is_object()) {
        errors_.At(p, "expected a component {\"type\": name, fields...}, got " + JsonText::Describe(e));
        return;
    }
    auto it = e.find("type");
    if (it == e.end()) {
        errors_.At(p, "a component needs \"type\": the name of its type");
        return;
    }
    const std::string tp = JsonPointer::Key(p, "type");
    if (!it->is_string()) {
        errors_.At(tp, "expected a component type name, got " + JsonText::Describe(*it));
        return;
    }
    const std::string typeName = it->get<std::string>();
    const TypeInfo* type = resources_.types().Find(typeName);
    if (!type) {
        errors_.At(tp, "unknown component type " + Quote(typeName));
        return;
    }
    if (!type->isComponent) {
        errors_.At(tp, Quote(typeName) + " is not a component type");
        return;
    }
    // A type without a create function still passes if it is marked addedWhenRequired, since an
    // earlier entry may already have brought it in and this one may only be setting its fields.
    if (!type->create && !type->addedWhenRequired) {
        errors_.At(tp, Quote(typeName) + " is abstract; name a concrete component type");
        return;
    }
    if (type == &Transform::StaticType()) {
        errors_.At(tp,
                   "every object has its Transform already; set position, rotation and scale on the object");
        return;
    }
    // A component that an earlier entry's requirement added is the one this entry describes.
    Component* c = nullptr;
    // The type must match exactly; a derived type does not count. Erasing the component from
    // autoAdded_ claims it, so it is configured by one entry only: if A brought in B, the first
    // "B" entry fills that component and a second "B" entry tries to add another. Components
    // copied from a template are not in autoAdded_, so an instance changes those through
    // "overrides", not here.
    for (const auto& existing : o.components())
        if (&existing->type() == type && autoAdded_.erase(existing.get())) {
            c = existing.get();
            break;
        }
    if (!c) {
        // Comparing the components before and after the call shows which ones came along as
        // requirements of c. c itself is left out because this entry already describes it.
        std::unordered_set<const Component*> before;
        for (const auto& existing : o.components())
            before.insert(existing.get());
        std::string error;
        c = o.TryAddComponent(*type, &error);
        if (!c) {
            errors_.At(tp, "cannot add " + typeName + " to " + Quote(o.name()) + ": " + error);
            return;
        }
        for (const auto& added : o.components())
            if (added.get() != c && !before.count(added.get())) autoAdded_.insert(added.get());
    }
    ApplyComponentKeys(*c, e, p, true);
}

// Used for entries in a component list, where "type" names the type and is skipped, and for
// overrides, where the type is the map key, so a "type" key is looked up like any other field.
// Unknown or misplaced keys are reported one by one and the others are still applied.
void ContentLoader::ApplyComponentKeys(Component& c, const Json& e, const std::string& p, bool hasTypeKey) {
    const std::string typeName = FieldReader::TypeName(c.type());
    CollectFields fields;
    c.Fields(fields);
    for (const auto& [key, value] : e.items()) {
        if (hasTypeKey && key == "type") continue;
        const std::string kp = JsonPointer::Key(p, key);
        // Handled before the field lookup, so "enabled" means the behaviour's switch even if a
        // component describes a field with that name. The IsA test is also what makes the
        // static_cast below valid.
        if (key == "enabled") {
            if (!c.type().IsA(Behaviour::StaticType())) {
                errors_.At(kp, typeName + " is not a behaviour, so it has no \"enabled\"");
                continue;
            }
            bool enabled = true;
            if (reader_.ReadBool(value, kp, enabled)) static_cast<Behaviour&>(c).SetEnabled(enabled);
            continue;
        }
        const FieldRef* f = fields.Find(key);
        if (!f) {
            errors_.At(kp, "unknown field of " + typeName +
                               (fields.fields.empty() ? "; it has no fields"
                                                      : "; its fields are " + fields.Names()));
            continue;
        }
        // Plain values are written into the component now. References are gathered in refs_ and
        // filled in by Resolve, as the object they name may not be built yet.
        reader_.Read(*f, value, kp);
    }
}

// Recurses through BuildEntry, so a child may be a plain object or an instance, at any depth.
void ContentLoader::AddChildren(SceneObject& o, const Json& list, const std::string& p) {
    if (!list.is_array()) {
        errors_.At(p, "expected a list of child objects, got " + JsonText::Describe(list));
        return;
    }
    for (size_t i = 0; i < list.size() && !tooMany_; ++i)
        BuildEntry(list[i], JsonPointer::Index(p, i), &o);
}

// Each key is a path below the instance, such as "Hull/Gun", or "." for the instance itself.
// Objects cannot be renamed here, because "name" is not among the allowed keys, so one override
// cannot break the path used by another. A bad path or patch is reported and skipped, and the rest
// still apply.
void ContentLoader::ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& p,
                                   const std::string& source) {
    if (!overrides.is_object()) {
        errors_.At(
            p, "expected overrides {\"path in the template\": {...}}, got " + JsonText::Describe(overrides));
        return;
    }
    for (const auto& [path, patch] : overrides.items()) {
        const std::string pp = JsonPointer::Key(p, path);
        SceneObject* target = &root;
        if (path != ".") {
            if (std::string problem = ContentPath::Problem(path); !problem.empty()) {
                errors_.At(
                    pp, "invalid object path " + Quote(path) + " (\".\" is the instance itself): " + problem);
                continue;
            }
            Transform* t = root.transform().Find(path);
            if (!t) {
                errors_.At(pp, "template " + Quote(source) + " has no object " + Quote(path) +
                                   " (paths here start below the instance; \".\" is the instance itself)");
                continue;
            }
            target = &t->object();
        }
        if (!patch.is_object()) {
            errors_.At(pp, "expected an object {...}, got " + JsonText::Describe(patch));
            continue;
        }
        CheckKeys(patch, pp, {"tag", "layer", "active", "position", "rotation", "scale", "components"},
                  "an override");
        ApplyProperties(*target, patch, pp);
        auto comps = patch.find("components");
        if (comps == patch.end()) continue;
        const std::string cp = JsonPointer::Key(pp, "components");
        if (!comps->is_object()) {
            errors_.At(cp, "expected {\"TypeName\": {fields...}}, got " + JsonText::Describe(*comps));
            continue;
        }
        for (const auto& [typeName, values] : comps->items()) {
            const std::string tp = JsonPointer::Key(cp, typeName);
            const TypeInfo* type = resources_.types().Find(typeName);
            if (!type || !type->isComponent) {
                errors_.At(tp, "unknown component type " + Quote(typeName));
                continue;
            }
            std::vector<Component*> found;
            // IsA lets an override name a base type and reach the derived component. There must be
            // exactly one match: with none there is nothing to change, and with two the file would
            // not say which is meant.
            for (const auto& c : target->components())
                if (c->type().IsA(*type)) found.push_back(c.get());
            if (found.size() != 1) {
                errors_.At(tp, found.empty()
                                   ? Quote(target->name()) + " has no " + typeName
                                   : "ambiguous: " + Quote(target->name()) + " has " +
                                         std::to_string(found.size()) + " " + typeName + " components");
                continue;
            }
            if (!values.is_object()) {
                errors_.At(tp, "expected the fields to change {...}, got " + JsonText::Describe(values));
                continue;
            }
            ApplyComponentKeys(*found[0], values, tp, false);
        }
    }
}

// Runs once all trees are built, since names and children can still change until then. Paths start
// with the root's name, as in "Ship/Hull/Gun".
void ContentLoader::IndexPaths() {
    for (const auto& r : roots_)
        IndexPaths(*r, r->name());
}

void ContentLoader::IndexPaths(SceneObject& o, const std::string& path) {
    // On a duplicate the first object keeps the path and the second is reported. The walk still
    // goes below the second, so two "Ship/Gun" objects that each have a "Tip" give two errors, one
    // for "Ship/Gun" and one for "Ship/Gun/Tip".
    if (!paths_.emplace(path, &o).second)
        errors_.At(OriginOf(o), "two objects have the path " + Quote(path) + "; give them different names");
    for (Transform* c : o.transform().children())
        IndexPaths(c->object(), path + "/" + c->object().name());
}

// Finds the JSON pointer of the nearest object, going upward from o, that an entry created. An
// object inside a copied template thus reports the entry of its instance. The fallback string is
// static because the function returns a reference, which must outlive the call.
const std::string& ContentLoader::OriginOf(const SceneObject& o) const {
    static const std::string root;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto it = origin_.find(&t->object()); it != origin_.end()) return it->second;
    return root;
}

// Turns one written reference into an id stored through r.ref. On failure the error points at the
// key that was written ("ref", "template" or "asset") and the reference is not set.
void ContentLoader::Resolve(const PendingRef& r) {
    const ContentRef& written = r.written;
    const std::string kind = written.form == ContentRef::Form::Object     ? "ref"
                             : written.form == ContentRef::Form::Template ? "template"
                                                                          : "asset";
    const std::string at = JsonPointer::Key(r.pointer, kind);
    switch (written.form) {
        case ContentRef::Form::Object: {
            auto it = paths_.find(written.target);
            if (it == paths_.end()) {
                std::string hint;
                // Catches a path written without the root's name: with the single root "Ship", a
                // reference to "Hull" is answered with "Ship/Hull" if that exists. With several
                // roots there is no one name to suggest, so the hint is left out.
                if (roots_.size() == 1 && paths_.count(roots_[0]->name() + "/" + written.target))
                    hint = "; paths start with the root's name: " +
                           Quote(roots_[0]->name() + "/" + written.target);
                errors_.At(at, "no object at " + Quote(written.target) + " in this file" + hint);
                return;
            }
            Select(*it->second, r);
            return;
        }
        case ContentRef::Form::Template: {
            if (std::string problem = ContentPath::Problem(written.target); !problem.empty()) {
                errors_.At(at, "invalid resource path " + Quote(written.target) + ": " + problem);
                return;
            }
            // A template may refer to itself, though it may not hold an instance of itself. The
            // reference goes to the tree being built here instead of asking resources_ for the
            // file now being loaded. roots_ is empty only if building failed, which has already
            // been reported.
            if (kind_ == ContentKind::Template && written.target == selfPath_) {
                if (!roots_.empty()) Select(*roots_[0], r);
                return;
            }
            std::string why;
            const SceneObject* t = resources_.LoadNested(written.target, why);
            if (!t) {
                errors_.At(at, "cannot refer to template " + Quote(written.target) + ": " + why);
                return;
            }
            // The const_cast only fits Select's signature; Select reads ids and components and
            // changes nothing in the template. The reference gets the id of the shared template,
            // not of a copy.
            Select(const_cast<SceneObject&>(*t), r);
            return;
        }
        case ContentRef::Form::Asset: {
            // The field's type takes part in the match, so assets of unrelated types can share a
            // name. More than one fit is an error rather than a silent choice of the first.
            const std::vector<Asset*> found = resources_.MatchAssets(written.target, *r.type);
            if (found.size() != 1) {
                const std::string type = FieldReader::TypeName(*r.type);
                errors_.At(at, found.empty()
                                   ? "no " + type + " asset named " + Quote(written.target) +
                                         " (assets are listed in content/assets/*.json)"
                                   : "ambiguous: " + std::to_string(found.size()) + " assets named " +
                                         Quote(written.target) + " are a " + type);
                return;
            }
            r.ref->SetId(found[0]->id());
            return;
        }
    }
}

// Stores the id of the object itself, or of one of its components, depending on the type the field
// expects. A field that takes a SceneObject returns early, so a component or index written with it
// has no effect.
void ContentLoader::Select(SceneObject& o, const PendingRef& r) {
    if (r.type == &SceneObject::StaticType()) {
        r.ref->SetId(o.id());
        return;
    }
    // A component type written in the reference takes precedence over the field's declared type,
    // which helps when several components of the object would fit the field.
    const TypeInfo& type = r.written.component ? *r.written.component : *r.type;
    const std::string typeName = FieldReader::TypeName(type);
    std::vector<Component*> found;
    for (const auto& c : o.components())
        if (c->type().IsA(type)) found.push_back(c.get());
    // The index counts only the matching components, in the object's component order, from zero.
    // With two matches, 0 and 1 choose one and 2 is an error. A negative value means that none was
    // given, and then exactly one component must match.
    if (r.written.index >= 0) {
        if (static_cast<size_t>(r.written.index) >= found.size()) {
            errors_.At(JsonPointer::Key(r.pointer, "index"),
                       Quote(o.name()) + " has " + std::to_string(found.size()) + " " + typeName +
                           " components, so no index " + std::to_string(r.written.index));
            return;
        }
        r.ref->SetId(found[static_cast<size_t>(r.written.index)]->id());
        return;
    }
    if (found.size() != 1) {
        errors_.At(r.pointer, found.empty()
                                  ? Quote(o.name()) + " has no " + typeName
                                  : "ambiguous: " + Quote(o.name()) + " has " + std::to_string(found.size()) +
                                        " " + typeName + " components; add \"index\" to choose one");
        return;
    }
    r.ref->SetId(found[0]->id());
}

}  // namespace engine
