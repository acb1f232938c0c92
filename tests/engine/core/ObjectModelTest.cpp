// Instantiate with reference remapping, required components, indexed lookups, messages and the hook guard.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Exercises the object model with a few small component types: copying templates, adding required
// components, lookups, messages, throwing hooks, refs and parenting. The fixture registers the
// types before each test, which also gives Craft its requirement and the methods that messages can
// reach. Part holds plain values and references to show what a copy keeps and what it redirects,
// while Craft and the derived Fighter record the messages that reach them. Payload serves as a
// message argument of a type defined outside the engine.
struct Payload {
    int amount = 0;
};

class Part : public Behaviour {
    KOSMARA_COMPONENT(Part, Behaviour)
    float speed = 1;
    std::vector<int> values;
    Ref<SceneObject> target;  // inside or outside the copied tree
    Ref<Part> sibling;
    std::vector<Ref<Transform>> points;
    // Hands each field to the visitor under its name. The instantiation test reads all five back
    // from copies, so a field added to Part must be listed here too for a visitor to see it.
    void Fields(FieldVisitor& f) override {
        f("speed", speed);
        f("values", values);
        f("target", target);
        f("sibling", sibling);
        f("points", points);
    }
};

class Engine2 : public Behaviour {
    KOSMARA_COMPONENT(Engine2, Behaviour)
};

class Craft : public Behaviour {
    KOSMARA_COMPONENT(Craft, Behaviour)
    int hits = 0;
    int lastAmount = 0;
    void Hit() { ++hits; }
    void Damage(const Payload& p) { lastAmount = p.amount; }
    // Multiplies before truncating to int, so 3 is recorded as 30 and one decimal of the argument
    // would survive.
    void Scale(float f) { lastAmount = static_cast<int>(f * 10); }
};

class Fighter : public Craft {
    KOSMARA_COMPONENT(Fighter, Craft)
};

class Thrower : public Behaviour {
    KOSMARA_COMPONENT(Thrower, Behaviour)
    int updates = 0;

protected:
    void OnUpdate() override {
        // Counted before the throw, so the number shows how often the hook was entered, not how
        // often it finished.
        ++updates;
        Ref<SceneObject> nothing;
        (void)nothing->name();  // throws NullReferenceError
    }
};

class ObjectModelTest : public kosmara::testing::TestWorld {
protected:
    ObjectModelTest() {
        auto& r = TypeRegistry::Global();
        r.Register<Part>("Test.Part");
        r.Register<Engine2>("Test.Engine2");
        r.Register<Craft>("Test.Craft")
            .Requires<Engine2>()
            .Method("Hit", &Craft::Hit)
            .Method("Damage", &Craft::Damage)
            .Method("Scale", &Craft::Scale);
        // Registered with no requirement or methods of its own; the tests expect those of Craft to
        // apply to it through the base class.
        r.Register<Fighter>("Test.Fighter");
    }
};

TEST_F(ObjectModelTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
    SceneObject& outside = Make("Outside");
    auto tpl = SceneObject::CreateTemplate("Ship");
    SceneObject& gun = SceneObject::CreateChild(*tpl, "Gun");
    auto& a = tpl->AddComponent<Part>();
    auto& b = gun.AddComponent<Part>();
    a.speed = 7;
    a.values = {1, 2, 3};
    a.target = gun;  // internal
    a.sibling = b;   // internal component
    // Mixes an inner and an outer reference in one list, so elements have to be remapped one by
    // one.
    a.points = {Ref<Transform>(gun.transform()), Ref<Transform>(outside.transform())};
    b.target = outside;  // external
    tpl->transform().SetLocalPosition({1, 2, 3});

    SceneObject* c1 = world->Instantiate(tpl.get());
    // The position given here replaces the template's (1, 2, 3), which the first copy keeps.
    SceneObject* c2 = world->Instantiate(tpl.get(), {10, 0, 0}, Quaternion::identity());
    ASSERT_TRUE(c1 && c2);
    for (SceneObject* c : {c1, c2}) {
        auto* ca = c->GetComponent<Part>();
        SceneObject& cgun = c->transform().GetChild(0)->object();
        EXPECT_EQ(ca->speed, 7);
        EXPECT_EQ(ca->values, (std::vector<int>{1, 2, 3}));
        // A reference into the template must point to the matching object of this copy, here its
        // own Gun. References to Outside, checked below, must stay as they are.
        EXPECT_EQ(ca->target.get(), &cgun);
        EXPECT_EQ(ca->sibling.get(), cgun.GetComponent<Part>());
        EXPECT_EQ(ca->points[0].get(), &cgun.transform());
        EXPECT_EQ(ca->points[1].get(), &outside.transform());
        EXPECT_EQ(cgun.GetComponent<Part>()->target.get(), &outside);
    }
    EXPECT_EQ(c1->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(c2->transform().position(), Vector3(10, 0, 0));
    EXPECT_NE(c1->GetComponent<Part>()->target.get(), c2->GetComponent<Part>()->target.get());
    // The template itself is untouched and not part of the scene.
    EXPECT_EQ(a.target.get(), &gun);
    // Two copies with two Parts each; the template's own two are not counted.
    EXPECT_EQ(world->FindAll<Part>().size(), 4u);
    // A copy's components know the world (transforms included); the template's have none.
    for (SceneObject* c : {c1, c2}) {
        EXPECT_EQ(&c->GetComponent<Part>()->world(), world.get());
        EXPECT_EQ(&c->transform().GetChild(0)->world(), world.get());
    }
    // A template belongs to no world, so asking for it throws instead of returning a bad
    // reference.
    EXPECT_THROW(a.world(), NullReferenceError);
    EXPECT_THROW(gun.transform().world(), NullReferenceError);
}

TEST_F(ObjectModelTest, InstantiateOfNullLogsAndReturnsNull) {
    EXPECT_EQ(world->Instantiate(nullptr), nullptr);
    EXPECT_TRUE(LogHas(LogLevel::Error, "Instantiate"));
}

TEST_F(ObjectModelTest, RequiredComponentsAreAddedFirst) {
    SceneObject& o = Make("Craft");
    o.AddComponent<Fighter>();
    // The transform, then Engine2, then Fighter: the requirement comes before the component that
    // needs it.
    ASSERT_EQ(o.components().size(), 3u);
    EXPECT_EQ(&o.components()[1]->type(), &Engine2::StaticType());
    EXPECT_EQ(&o.components()[2]->type(), &Fighter::StaticType());
    o.AddComponent<Craft>();  // requirement already met: not added twice
    EXPECT_EQ(o.GetComponents<Engine2>().size(), 1u);
}

TEST_F(ObjectModelTest, LookupsByTypeTagAndNameIncludeDerivedTypesAndSkipInactive) {
    SceneObject& a = Make("A");
    a.AddComponent<Craft>();
    SceneObject& b = Make("B");
    b.AddComponent<Fighter>();
    b.SetTag("Enemy");
    SceneObject& c = Make("C", &b);
    c.SetTag("Enemy");
    EXPECT_EQ(world->FindFirst<Craft>(), a.GetComponent<Craft>());
    // The Fighter on B counts as a Craft, which makes two.
    EXPECT_EQ(world->FindAll<Craft>().size(), 2u);
    EXPECT_EQ(world->FindFirst<Fighter>(), b.GetComponent<Fighter>());
    EXPECT_EQ(world->FindAllWithTag("Enemy").size(), 2u);
    EXPECT_EQ(world->Find("B/C"), &c);
    EXPECT_EQ(world->Find("C"), &c);
    // C sits below B and becomes inactive with it, so neither Enemy object is found. Passing true
    // to FindFirst includes inactive ones.
    b.SetActive(false);
    EXPECT_EQ(world->FindAll<Craft>().size(), 1u);
    EXPECT_EQ(world->FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(world->FindFirst<Fighter>(true), b.GetComponent<Fighter>());
    b.SetActive(true);
    // Changing the tag or the name must update the lookups at once: only C still answers to Enemy,
    // and it is found as D but no longer as C.
    b.SetTag("Friend");
    c.SetName("D");
    EXPECT_EQ(world->FindAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world->Find("C"), nullptr);
    EXPECT_EQ(world->Find("D"), &c);
}

TEST_F(ObjectModelTest, SendMessageCallsEveryReceiverAndNeedsNone) {
    SceneObject& o = Make("Craft");
    auto& f = o.AddComponent<Fighter>();
    // A second Craft on the same object, so one message has two receivers, one of them through its
    // base class.
    auto& c = o.AddComponent<Craft>();
    EXPECT_TRUE(o.SendMessage("Hit"));
    EXPECT_EQ(f.hits, 1);
    EXPECT_EQ(c.hits, 1);
    EXPECT_TRUE(o.SendMessage("Damage", Payload{42}));
    EXPECT_EQ(f.lastAmount, 42);
    EXPECT_TRUE(o.SendMessage("Scale", 3));  // an int argument reaches a float parameter
    EXPECT_EQ(c.lastAmount, 30);
    // False means that no component took the message, which is not an error, as the next line
    // checks.
    EXPECT_FALSE(Make("Empty").SendMessage("Hit"));
    EXPECT_EQ(Errors(), 0);
    // A string cannot become a Payload, so this logs an error, unlike the int that was converted
    // for Scale.
    o.SendMessage("Damage", std::string("lots"));
    EXPECT_TRUE(LogHas(LogLevel::Error, "Damage"));
}

TEST_F(ObjectModelTest, AThrowingHookLogsNamesItselfAndTheGameGoesOn) {
    auto& t = MakeWith<Thrower>("Bad");
    auto& p = MakeWith<Part>("Good");
    (void)p;
    // Three frames give three calls and three logged errors: a failing hook is neither switched
    // off nor reported only once.
    Frames(3);
    EXPECT_EQ(t.updates, 3);  // called again each frame
    EXPECT_EQ(Errors(), 3);
    EXPECT_TRUE(LogHas(LogLevel::Error, "Thrower.OnUpdate on 'Bad' failed: NullReferenceError"));
}

TEST_F(ObjectModelTest, RefsSurviveOtherDestructionsAndNeverResolveToAReusedSlot) {
    SceneObject& a = Make("A");
    Ref<SceneObject> ra(a);
    world->DestroyImmediate(&a);
    SceneObject& b = Make("B");  // likely reuses A's slot
    // If B did take over A's slot, the old ref must not resolve to it.
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra.get(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(b));
    Ref<SceneObject> unset;
    EXPECT_FALSE(unset);
    // Dereferencing an empty ref throws, whereas get() above just returns null.
    EXPECT_THROW(*unset, NullReferenceError);
}

TEST_F(ObjectModelTest, SetParentRefusesCyclesAndKeepsWorldPose) {
    SceneObject& p = Make("P");
    SceneObject& c = Make("C");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    c.transform().SetPosition({0, 0, 5});
    // With true the world pose is kept: C stays at (0, 0, 5) although its new parent is at (10, 0,
    // 0) and turned by 90 degrees. The check allows for rounding.
    c.transform().SetParent(&p.transform(), true);
    EXPECT_EQ(world->roots().size(), 1u);
    EXPECT_NEAR((c.transform().position() - Vector3(0, 0, 5)).Magnitude(), 0, 1e-5);
    // C is already a child of P, so this would close a loop. The call logs an error and P keeps
    // having no parent.
    p.transform().SetParent(&c.transform());
    EXPECT_TRUE(LogHas(LogLevel::Error, "descendant"));
    EXPECT_EQ(p.transform().parent(), nullptr);
    c.transform().SetParent(nullptr, false);
    // Detached from P, C counts as a root again.
    EXPECT_EQ(world->roots().size(), 2u);
}

}  // namespace
