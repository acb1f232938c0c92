// Describe and load round trip: a tree built in code, described, loaded back, compared field by field.
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/content/ContentWriter.h"
#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace content_test;

namespace {

// Checks that a tree written out as content and loaded again is the same tree. BuildShip makes the
// source, Describe or DescribeScene turns a tree into text, Text loads it, and TreeCompare walks
// both trees side by side. Collect gathers the fields of a component or record in visiting order;
// a FieldRef points into the visited object, so that object must outlive the list. As the two
// trees consist of different objects, references between their parts are compared by place and not
// by address.
class Collect final : public FieldVisitor {
public:
    std::vector<std::pair<std::string, FieldRef>> fields;
    void Visit(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
};

// Compares two trees: structure, object state, components and every described field. References into
// a tree must point at the same place in the other tree; references out of it at the same object.
class TreeCompare {
public:
    // Treats a single tree as a scene with one root.
    TreeCompare(const SceneObject& a, const SceneObject& b) : TreeCompare(std::vector{&a}, std::vector{&b}) {}
    TreeCompare(std::vector<const SceneObject*> a, std::vector<const SceneObject*> b)
        : rootsA_(std::move(a)), rootsB_(std::move(b)) {
        // Both maps are complete before Run starts, so a reference to a later sibling or to
        // another root is already known when it is compared.
        for (const SceneObject* r : rootsA_)
            Index(*r, r->name(), pathsA_);
        for (const SceneObject* r : rootsB_)
            Index(*r, r->name(), pathsB_);
    }
    // Kept apart from the constructor because the ASSERT macros return from the function they
    // stand in, which a constructor does not allow.
    void Run() {
        ASSERT_EQ(rootsA_.size(), rootsB_.size());
        // A failed ASSERT leaves only the function it is in. This wrapper makes the caller stop as
        // well, so the walk does not go on over trees of different shape.
        for (size_t i = 0; i < rootsA_.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(Objects(*rootsA_[i], *rootsB_[i]));
    }

private:
    // Gives objects their path and components the path plus their slot: the second probe on the
    // gun is "Ship/Gun#2", after the transform at #0 and the first probe at #1. Paths tell objects
    // apart only while siblings, and the roots among themselves, have different names.
    static void Index(const SceneObject& o, const std::string& path,
                      std::unordered_map<const Object*, std::string>& m) {
        m[&o] = path;
        for (size_t i = 0; i < o.components().size(); ++i)
            m[o.components()[i].get()] = path + "#" + std::to_string(i);
        for (const Transform* c : o.transform().children())
            Index(c->object(), path + "/" + c->object().name(), m);
    }

    void Objects(const SceneObject& a, const SceneObject& b) {
        // Adds the object's path to failure messages, as the same checks run for the whole tree.
        SCOPED_TRACE(a.Path());
        EXPECT_EQ(a.name(), b.name());
        EXPECT_EQ(a.tag(), b.tag());
        EXPECT_EQ(a.layer(), b.layer());
        EXPECT_EQ(a.activeSelf(), b.activeSelf());
        EXPECT_EQ(a.transform().localPosition(), b.transform().localPosition());
        EXPECT_TRUE(Quaternion::ApproxEqual(a.transform().localRotation(), b.transform().localRotation()));
        EXPECT_EQ(a.transform().localScale(), b.transform().localScale());
        ASSERT_EQ(a.components().size(), b.components().size());
        // Slot 0 is the transform, whose values were compared above.
        for (size_t i = 1; i < a.components().size(); ++i) {
            // Not const, because Fields also serves loading, where the visitor writes to the
            // members.
            Component& ca = *a.components()[i];
            Component& cb = *b.components()[i];
            ASSERT_EQ(&ca.type(), &cb.type());
            // The enabled flag exists only on behaviours; a plain component such as ContentBody
            // has none. The types were just found equal, so one check covers both casts.
            if (ca.type().IsA(Behaviour::StaticType())) {
                EXPECT_EQ(static_cast<Behaviour&>(ca).enabled(), static_cast<Behaviour&>(cb).enabled());
            }
            Collect fa, fb;
            ca.Fields(fa);
            cb.Fields(fb);
            // Fields are paired by position, so the counts must agree before the loop.
            ASSERT_EQ(fa.fields.size(), fb.fields.size());
            for (size_t k = 0; k < fa.fields.size(); ++k) {
                SCOPED_TRACE(fa.fields[k].first);
                ASSERT_NO_FATAL_FAILURE(Value(fa.fields[k].second, fb.fields[k].second));
            }
        }
        ASSERT_EQ(a.transform().childCount(), b.transform().childCount());
        for (int i = 0; i < a.transform().childCount(); ++i)
            ASSERT_NO_FATAL_FAILURE(
                Objects(a.transform().GetChild(i)->object(), b.transform().GetChild(i)->object()));
    }

    // Compares two fields of the same kind and calls itself for list elements and record members,
    // so a reference inside a list of records is checked like a direct one.
    void Value(const FieldRef& a, const FieldRef& b) {
        ASSERT_EQ(a.kind, b.kind);
        switch (a.kind) {
            case FieldKind::Bool:
                EXPECT_EQ(a.As<bool>(), b.As<bool>());
                break;
            case FieldKind::Int:
                EXPECT_EQ(a.As<int32_t>(), b.As<int32_t>());
                break;
            case FieldKind::Float:
                // Exact on purpose of the round trip: 0.1f has to come back as the same float
                // after passing through decimal text.
                EXPECT_EQ(a.As<float>(), b.As<float>());
                break;
            case FieldKind::Double:
                EXPECT_EQ(a.As<double>(), b.As<double>());
                break;
            case FieldKind::String:
                EXPECT_EQ(a.As<std::string>(), b.As<std::string>());
                break;
            case FieldKind::Vector2:
                EXPECT_EQ(a.As<Vector2>(), b.As<Vector2>());
                break;
            case FieldKind::Vector3:
                EXPECT_EQ(a.As<Vector3>(), b.As<Vector3>());
                break;
            case FieldKind::Vector4:
                EXPECT_EQ(a.As<Vector4>(), b.As<Vector4>());
                break;
            case FieldKind::Quaternion:
                // Content holds rotations as angles, so the way there and back may round.
                EXPECT_TRUE(Quaternion::ApproxEqual(a.As<Quaternion>(), b.As<Quaternion>()));
                break;
            case FieldKind::Color:
                EXPECT_EQ(a.As<Color>(), b.As<Color>());
                break;
            case FieldKind::Color32:
                EXPECT_EQ(a.As<Color32>(), b.As<Color32>());
                break;
            case FieldKind::Rect:
                EXPECT_EQ(a.As<Rect>(), b.As<Rect>());
                break;
            case FieldKind::Enum:
                EXPECT_EQ(a.GetEnum(), b.GetEnum());
                break;
            case FieldKind::Ref: {
                Object* ta = a.AsRef().GetObject();
                Object* tb = b.AsRef().GetObject();
                auto ia = pathsA_.find(ta);
                // A target inside the first tree must have its counterpart at the same path in the
                // second. For the ship's peer both sides must be "Ship/Gun#2"; had the loader
                // picked the first probe, the second side would be "Ship/Gun#1".
                if (ta && ia != pathsA_.end()) {
                    auto ib = pathsB_.find(tb);
                    ASSERT_NE(ib, pathsB_.end()) << "points outside the loaded tree";
                    EXPECT_EQ(ia->second, ib->second);
                } else {
                    // Reached for null and for targets outside the tree: null must stay null, and
                    // an asset or a template such as Prefab/Shot must be the very same object.
                    EXPECT_EQ(ta, tb);
                }
                break;
            }
            case FieldKind::List: {
                // The element type is not known here, so size and elements come through the
                // field's list functions, which take the raw pointer.
                const size_t n = a.list->size(a.ptr);
                ASSERT_EQ(n, b.list->size(b.ptr));
                for (size_t i = 0; i < n; ++i)
                    ASSERT_NO_FATAL_FAILURE(Value(a.list->at(a.ptr, i), b.list->at(b.ptr, i)));
                break;
            }
            case FieldKind::Record: {
                Collect ra, rb;
                // A record has no common base class to call Fields on, so its visitor function
                // comes with the FieldRef.
                a.record->fields(a.ptr, ra);
                b.record->fields(b.ptr, rb);
                ASSERT_EQ(ra.fields.size(), rb.fields.size());
                for (size_t i = 0; i < ra.fields.size(); ++i)
                    ASSERT_NO_FATAL_FAILURE(Value(ra.fields[i].second, rb.fields[i].second));
                break;
            }
        }
    }

    std::vector<const SceneObject*> rootsA_, rootsB_;
    std::unordered_map<const Object*, std::string> pathsA_, pathsB_;
};

class ContentWriterTest : public ContentFixture {
protected:
    // A ship with every kind of field set away from its default and references of every form.
    std::unique_ptr<SceneObject> BuildShip() {
        // The returned pointer owns the whole tree; gun, muzzle and the component references below
        // stay valid only as long as it does.
        auto ship = SceneObject::CreateTemplate("Ship");
        ship->SetTag("Player");
        ship->SetLayer(12);
        ship->transform().SetLocalPosition({1.5f, -2, 0.1f});
        ship->transform().SetLocalRotation(Quaternion::Euler(10, 20, 30));
        ship->transform().SetLocalScale({2, 2, 0.5f});
        SceneObject& gun = SceneObject::CreateChild(*ship, "Gun");
        // Only the gun is switched off. Muzzle keeps its own flag, so writing the inherited state
        // instead of the object's own would show as a difference.
        gun.SetActive(false);
        SceneObject& muzzle = SceneObject::CreateChild(gun, "Muzzle");
        muzzle.transform().SetLocalPosition({0, 0, 1});
        auto& body1 = ship->AddComponent<ContentBody>();
        body1.mass = 3;
        auto& body2 = ship->AddComponent<ContentBody>();
        body2.mass = 4;
        body2.drag = 0.25f;
        auto& p = ship->AddComponent<ContentProbe>();
        p.flag = true;
        p.count = -42;
        p.Speed = 0.1f;
        // Has no finite decimal form, so the writer must give enough digits to restore the same
        // double.
        p.precise = 1.0 / 3.0;
        // Quotes and the line break need escaping in JSON, and the other letters test that UTF-8
        // text survives.
        p.label = "ünï \"quoted\"\n";
        p.v2 = {1, 2};
        p.v3 = {3, 4, 5};
        p.v4 = {6, 7, 8, 9};
        p.turn = Quaternion::Euler(45, 0, 10);
        p.tint = {0.1f, 0.2f, 0.3f, 0.4f};
        p.tint32 = {10, 20, 30, 40};
        p.area = {1, 2, 300, 400};
        p.mode = ProbeMode::LOAD_ON_DEMAND;
        p.target = gun;
        p.muzzle = muzzle.transform();
        // The second of two bodies, so the written reference has to carry an index.
        p.body = body2;
        p.texture = resources().FindAsset<ContentTexture>("Noise");
        p.material = resources().FindAsset<ContentMaterial>("Hull");
        p.numbers = {1, -2, 3};
        p.points = {{1, 0, 0}, {0, 0.5f, 0}};
        // Load returns a const template while Ref takes a mutable pointer. The cast serves only to
        // store the reference; the shared template must not be changed through it.
        p.targets = {Ref<SceneObject>(const_cast<SceneObject*>(resources().Load("Prefab/Shot"))),
                     Ref<SceneObject>(muzzle), Ref<SceneObject>()};
        p.modes = {ProbeMode::RUN, ProbeMode::IDLE};
        p.arm.reach = 2.5f;
        p.arm.hand = muzzle;
        // The second arm keeps its defaults, which shows how an untouched record is written.
        p.arms = {ProbeArm{0.5f, Ref<SceneObject>(gun)}, ProbeArm{}};
        auto& g1 = gun.AddComponent<ContentProbe>();
        g1.label = "first";
        auto& g2 = gun.AddComponent<ContentProbe>();
        g2.label = "second";
        g2.SetEnabled(false);
        p.peer = g2;  // one of two of its type: needs an index
        // Closes a loop: the ship's probe points to the gun's second probe, and the gun's first
        // probe points back to the ship's.
        g1.peer = p;
        return ship;
    }
};

TEST_F(ContentWriterTest, DescribedTreesLoadBackFieldByField) {
    auto ship = BuildShip();
    // If the fixture asset were missing, the texture would be null on both sides and the
    // comparison would still pass.
    ASSERT_TRUE(ship->GetComponent<ContentProbe>()->texture) << LogText();
    const std::string text = Describe(*ship, &resources());
    LoadedContent loaded = Text(text);
    ASSERT_TRUE(loaded.ok()) << Lines(loaded.errors)[0] << "\n" << text;
    ASSERT_EQ(loaded.roots.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(TreeCompare(*ship, *loaded.roots[0]).Run());
    // Describing the loaded tree gives the same text again.
    EXPECT_EQ(Describe(*loaded.roots[0], &resources()), text);
}

TEST_F(ContentWriterTest, DescriptionsAreReadableContent) {
    auto ship = BuildShip();
    const Json j = Json::parse(Describe(*ship, &resources()));
    EXPECT_EQ(j["name"], "Ship");
    EXPECT_EQ(j["tag"], "Player");
    EXPECT_EQ(j["position"], Json::parse("[1.5, -2, 0.1]"));
    // The transform is not listed under "components", so the bodies take 0 and 1 and the probe is
    // 2, although it sits in slot 3 of components().
    const Json& probe = j["components"][2];
    EXPECT_EQ(probe["type"], "ContentProbe");
    EXPECT_EQ(probe["Speed"], 0.1);  // the float's shortest form
    EXPECT_EQ(probe["mode"], "LOAD_ON_DEMAND");
    EXPECT_EQ(probe["target"], Json::parse(R"({"ref": "Ship/Gun"})"));
    // The field's type already says Transform, so the path alone is enough.
    EXPECT_EQ(probe["muzzle"], Json::parse(R"({"ref": "Ship/Gun/Muzzle"})"));
    EXPECT_EQ(probe["body"], Json::parse(R"({"ref": "Ship", "component": "ContentBody", "index": 1})"));
    // Index 1 is the second probe on the gun, counted from 0 among components of that type.
    EXPECT_EQ(probe["peer"], Json::parse(R"({"ref": "Ship/Gun", "component": "ContentProbe", "index": 1})"));
    EXPECT_EQ(probe["texture"], Json::parse(R"({"asset": "Noise"})"));
    // The empty reference is written as null and not dropped, so the list keeps its length and
    // order.
    EXPECT_EQ(probe["targets"],
              Json::parse(R"([{"template": "Prefab/Shot"}, {"ref": "Ship/Gun/Muzzle"}, null])"));
    EXPECT_EQ(probe["arm"], Json::parse(R"({"reach": 2.5, "hand": {"ref": "Ship/Gun/Muzzle"}})"));
    // Members at their defaults are written out too, although the loader accepts records that
    // leave them out.
    EXPECT_EQ(probe["arms"],
              Json::parse(R"([{"reach": 0.5, "hand": {"ref": "Ship/Gun"}}, {"reach": 1, "hand": null}])"));
    EXPECT_EQ(j["children"][0]["active"], false);
    EXPECT_EQ(j["children"][0]["components"][1]["enabled"], false);
    // The key is written for the disabled second probe and left out for the enabled first one.
    EXPECT_FALSE(j["children"][0]["components"][0].contains("enabled"));
}

TEST_F(ContentWriterTest, ReferencesOutOfTheTreeAreShownButDoNotLoad) {
    SceneObject& live = Make("Live");
    auto t = SceneObject::CreateTemplate("T");
    // The target belongs to the running world and not to the template, so no path inside the
    // content can name it.
    t->AddComponent<ContentProbe>().target = live;
    const Json j = ContentWriter(&resources()).Write(*t);
    EXPECT_EQ(j["components"][0]["target"], Json::parse(R"({"outside": "Live"})"));
    LoadedContent loaded = Text(j.dump());
    // "outside" tells a reader where the reference went. Loading reports it as an error instead of
    // quietly leaving the field empty.
    EXPECT_FALSE(loaded.ok());
}

TEST_F(ContentWriterTest, AWholeSceneKeepsReferencesBetweenRoots) {
    const auto* level = resources().LoadScene("Level");
    ASSERT_NE(level, nullptr) << LogText();
    std::vector<const SceneObject*> roots;
    // The loaded scene keeps ownership of its roots; the comparison and the writer only borrow
    // them.
    for (const auto& r : *level)
        roots.push_back(r.get());
    // The roots are described together so that a reference from one to another counts as inside
    // the content.
    const std::string text = DescribeScene(roots, &resources());
    LoadedContent loaded = Text(text, ContentKind::Scene, "scenes/S.json");
    ASSERT_TRUE(loaded.ok()) << Lines(loaded.errors)[0] << "\n" << text;
    std::vector<const SceneObject*> back;
    for (const auto& r : loaded.roots)
        back.push_back(r.get());
    ASSERT_NO_FATAL_FAILURE(TreeCompare(roots, back).Run());
    // TreeCompare would also accept a reference that is null in both trees, so this makes sure
    // that the link between the roots exists and stays within the loaded copy.
    EXPECT_EQ(loaded.roots[0]->GetComponent<ContentCounter>()->other.get(),
              loaded.roots[1]->GetComponent<ContentCounter>());
}

}  // namespace
