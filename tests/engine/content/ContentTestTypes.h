// Component and asset types the content tests load: one field of every kind, requirements, assets.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/Scenes.h"

namespace content_test {

// Supplies the assets, records and components that the content texts name by string. A type lists
// its members in Fields, and loading, writing and comparing go through that list, so a member
// missing from it is not seen by them. RegisterContentTestTypes has to run before content that
// names these types is loaded, which the ContentFixture constructor takes care of. ContentCounter
// and ContentSceneSwitch act through world hooks instead, to show when objects come alive and what
// a load inside a frame does.
enum class ProbeMode : int32_t { IDLE = 0, RUN = 1, LOAD_ON_DEMAND = 7 };

}  // namespace content_test

// Content files write these names, not the numbers. The values have a gap, so a name's place in
// this list is not its value.
KOSMARA_ENUM(content_test::ProbeMode, {"IDLE", content_test::ProbeMode::IDLE},
             {"RUN", content_test::ProbeMode::RUN},
             {"LOAD_ON_DEMAND", content_test::ProbeMode::LOAD_ON_DEMAND})

namespace content_test {

class ContentTexture : public engine::Asset {
    // Tests read the members below directly, so the macro has to leave the access public.
    KOSMARA_OBJECT(ContentTexture, engine::Asset)
    int32_t width = 0;
    int32_t height = 0;
    void Fields(engine::FieldVisitor& f) override {
        f("width", width);
        f("height", height);
    }
};

class ContentMaterial : public engine::Asset {
    KOSMARA_OBJECT(ContentMaterial, engine::Asset)
    engine::Ref<ContentTexture> mainTexture;
    engine::Color color{1, 1, 1, 1};
    void Fields(engine::FieldVisitor& f) override {
        // An asset that refers to another asset, so finding a material also involves finding its
        // texture.
        f("mainTexture", mainTexture);
        f("color", color);
    }
};

class ContentBody : public engine::Component {
    KOSMARA_COMPONENT(ContentBody, engine::Component)
    float mass = 1;
    float drag = 0;
    void Fields(engine::FieldVisitor& f) override {
        f("mass", mass);
        f("drag", drag);
    }
};

// A value record: plain fields, one of them a reference.
struct ProbeArm {
    // A record is not an Object and is not registered with the TypeRegistry, so it carries its
    // name itself.
    static constexpr const char* kRecordName = "ProbeArm";
    float reach = 1;
    engine::Ref<engine::SceneObject> hand;
    // Not virtual, since a record has no base class; visitors reach it through the field that
    // holds the record.
    void Fields(engine::FieldVisitor& f) {
        f("reach", reach);
        f("hand", hand);
    }
};

// Every kind of field.
class ContentProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(ContentProbe, engine::Behaviour)
    bool flag = false;
    int32_t count = 0;
    float Speed = 0;
    double precise = 0;
    std::string label;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Quaternion turn = engine::Quaternion::identity();
    engine::Color tint;
    engine::Color32 tint32;
    engine::Rect area;
    ProbeMode mode = ProbeMode::IDLE;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> muzzle;
    // ContentProbe is still incomplete at this point, so Ref must work as a member without the
    // full type.
    engine::Ref<ContentProbe> peer;
    engine::Ref<ContentBody> body;
    engine::Ref<ContentTexture> texture;
    engine::Ref<ContentMaterial> material;
    std::vector<int32_t> numbers;
    std::vector<engine::Vector3> points;
    std::vector<engine::Ref<engine::SceneObject>> targets;
    std::vector<ProbeMode> modes;
    ProbeArm arm;
    std::vector<ProbeArm> arms;

    // The names are the keys in content files, including the capital in "Speed". TreeCompare pairs
    // fields by their position in this order, so the order must not depend on an object's values.
    void Fields(engine::FieldVisitor& f) override {
        f("flag", flag);
        f("count", count);
        f("Speed", Speed);
        f("precise", precise);
        f("label", label);
        f("v2", v2);
        f("v3", v3);
        f("v4", v4);
        f("turn", turn);
        f("tint", tint);
        f("tint32", tint32);
        f("area", area);
        f("mode", mode);
        f("target", target);
        f("muzzle", muzzle);
        f("peer", peer);
        f("body", body);
        f("texture", texture);
        f("material", material);
        f("numbers", numbers);
        f("points", points);
        f("targets", targets);
        f("modes", modes);
        f("arm", arm);
        f("arms", arms);
    }
};

// Requires a body, which is added first when it is missing.
class ContentNeedy : public engine::Behaviour {
    KOSMARA_COMPONENT(ContentNeedy, engine::Behaviour)
    float power = 0;
    void Fields(engine::FieldVisitor& f) override { f("power", power); }
};

// The pure virtual method means that no instance can be made; the type serves as something to
// require.
class ContentAbstractPart : public engine::Component {
    KOSMARA_COMPONENT(ContentAbstractPart, engine::Component)
    virtual void Abstract() = 0;
};

// Requires an abstract part without a stand-in: it can never be added.
class ContentNeedsAbstract : public engine::Component {
    KOSMARA_COMPONENT(ContentNeedsAbstract, engine::Component)
};

// Counts its creations in a process-wide field, like the game's static class state.
class ContentCounter : public engine::Behaviour {
    KOSMARA_COMPONENT(ContentCounter, engine::Behaviour)
    static int& Created() {
        // Lives as long as the process and is not reset with the world, so a count carries over
        // from one test to the next unless the test clears it.
        static int n = 0;
        return n;
    }
    static std::vector<std::string>& Seen() {
        static std::vector<std::string> seen;
        return seen;
    }
    engine::Ref<ContentCounter> other;
    std::string label;
    void Fields(engine::FieldVisitor& f) override {
        f("other", other);
        f("label", label);
    }

protected:
    // Records whether the reference reaches a live, active object when hooks first run.
    void OnCreate() override {
        ++Created();
        // The label of the other counter is read here too, so both the references and the plain
        // fields must be filled before the hooks run.
        ContentCounter* o = other.get();
        // A counter "A" whose other is a live, active "B" records "A:B"; with a missing, detached
        // or inactive other it records "A:-". The null check comes first, as the later checks
        // dereference o.
        Seen().push_back(label + ":" +
                         (o && o->InWorld() && o->object().activeInHierarchy() ? o->label : "-"));
    }
    // Goes into the same list as the OnCreate entries, so their relative order can be checked.
    void OnStart() override { Seen().push_back(label + ":start"); }
};

// Asks for a scene load from inside a frame, as game code does.
class ContentSceneSwitch : public engine::Behaviour {
    KOSMARA_COMPONENT(ContentSceneSwitch, engine::Behaviour)
    std::string scene;

protected:
    void OnUpdate() override {
        // An empty name means that no load is wanted.
        if (scene.empty()) return;
        world().scenes().Load(scene);
        // Clearing makes this a single request; otherwise the load would be asked for again on the
        // next update. The component has to outlive the Load call for this.
        scene.clear();
    }
};

inline void RegisterContentTestTypes() {
    auto& r = engine::TypeRegistry::Global();
    // The fixture's constructor calls this for each test against one global registry, so
    // registering a type again has to be accepted.
    engine::RegisterEngineTypes(r);
    r.Register<ContentTexture>("ContentTexture");
    r.Register<ContentMaterial>("ContentMaterial");
    r.Register<ContentBody>("ContentBody");
    r.Register<ContentProbe>("ContentProbe");
    // The requirement belongs to the registration, not to the class itself.
    r.Register<ContentNeedy>("ContentNeedy").Requires<ContentBody>();
    r.Register<ContentAbstractPart>("ContentAbstractPart");
    r.Register<ContentNeedsAbstract>("ContentNeedsAbstract").Requires<ContentAbstractPart>();
    r.Register<ContentCounter>("ContentCounter");
    r.Register<ContentSceneSwitch>("ContentSceneSwitch");
}

inline std::filesystem::path FixtureRoot() {
    // Found relative to this header, so the source tree must be present when the tests run. If the
    // compiler was given a relative path, the result depends on the working directory.
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

}  // namespace content_test
