// Lifecycle order of behaviours through creation, frames, activation, instantiation and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/render/Texture2D.h"
#include "support/RecordingBehaviour.h"
#include "support/TestWorld.h"

using namespace engine;
using kosmara::testing::RecordingBehaviour;
using Strings = std::vector<std::string>;

namespace {

// Drives recording behaviours through creation, frames, activation and destruction and compares
// the hooks they logged with an expected list. Many tests build a template with Recorder,
// instantiate it, advance the world by frames and drain the log with Take, so a comparison covers
// just the hooks since the previous drain. The log is one static list shared by the recorders,
// which is why its entries carry the label of the behaviour that wrote them. Other tests watch Ref
// handles, the error log or the world's clock instead.
class LifecycleTest : public kosmara::testing::TestWorld {
protected:
    // The record is static and outlives a test, so entries left by an earlier one would otherwise
    // show up in this one's first list.
    LifecycleTest() { RecordingBehaviour::Record().clear(); }
    Strings Take() {
        // Copied before the clear, because Record() gives access to the shared list itself.
        Strings r = RecordingBehaviour::Record();
        RecordingBehaviour::Record().clear();
        return r;
    }
    // A template holding one recording behaviour, so hooks only start once it is instantiated.
    std::unique_ptr<SceneObject> Recorder(const std::string& label, bool active = true) {
        auto t = SceneObject::CreateTemplate(label);
        // Set on the template, the label reaches the instance through Instantiate; without it the
        // entries of two recorders could not be told apart.
        t->AddComponent<RecordingBehaviour>().label = label;
        t->SetActive(active);
        return t;
    }
};

// OnGui runs once per GUI pass: a frame without input has a layout and a repaint pass.
TEST_F(LifecycleTest, CreateEnableStartThenFramesInPhaseOrder) {
    auto t = Recorder("A");
    world->Instantiate(t.get());
    // Both hooks have run by the time Instantiate returns; OnStart waits for the first frame.
    EXPECT_EQ(Take(), (Strings{"A:OnCreate", "A:OnEnable"}));
    // Uses up exactly one fixed step of 0.02 s, so nothing is carried into the next frame.
    Frame(0.02f);
    EXPECT_EQ(Take(), (Strings{"A:OnStart", "A:OnPhysicsStep", "A:OnUpdate", "A:OnAfterUpdate", "A:OnGui",
                               "A:OnGui"}));
    Frame(0.01f);  // half a fixed step: no physics step this frame
    EXPECT_EQ(Take(), (Strings{"A:OnUpdate", "A:OnAfterUpdate", "A:OnGui", "A:OnGui"}));
    Frame(0.05f);  // 0.06 s accumulated: three fixed steps
    EXPECT_EQ(Take(), (Strings{"A:OnPhysicsStep", "A:OnPhysicsStep", "A:OnPhysicsStep", "A:OnUpdate",
                               "A:OnAfterUpdate", "A:OnGui", "A:OnGui"}));
}

TEST_F(LifecycleTest, OrderWithinAPhaseIsCreationOrder) {
    auto a = Recorder("A"), b = Recorder("B");
    // B is instantiated first although A's template was made first, so the expected list can only
    // come from the order of instantiation.
    world->Instantiate(b.get());
    world->Instantiate(a.get());
    Take();
    // Shorter than the 0.02 s fixed step, which keeps OnPhysicsStep out of the expected list.
    Frame(0.005f);
    // A phase finishes for both behaviours before the next begins. The GUI entries alternate for
    // the same reason: each pass visits B and then A.
    EXPECT_EQ(Take(), (Strings{"B:OnStart", "A:OnStart", "B:OnUpdate", "A:OnUpdate", "B:OnAfterUpdate",
                               "A:OnAfterUpdate", "B:OnGui", "A:OnGui", "B:OnGui", "A:OnGui"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsOnCreateAtFirstActivation) {
    auto t = Recorder("A", false);
    SceneObject* o = world->Instantiate(t.get());
    Frame(0.005f);
    // Even a full frame brings no hook while the object is inactive, not so much as OnCreate.
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"A:OnCreate", "A:OnEnable"}));
    // Switching off and on again repeats OnDisable and OnEnable but not OnCreate, and OnStart
    // stays pending until a frame runs.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"A:OnDisable", "A:OnEnable"}));
    Frame(0.005f);
    EXPECT_EQ(Take(), (Strings{"A:OnStart", "A:OnUpdate", "A:OnAfterUpdate", "A:OnGui", "A:OnGui"}));
}

TEST_F(LifecycleTest, DisabledBehaviourStartsOnlyWhenEnabled) {
    auto t = Recorder("A");
    // Here the behaviour is disabled but its object is active, so OnCreate still comes at
    // instantiation; only OnEnable and what follows it wait.
    t->GetComponent<RecordingBehaviour>()->SetEnabled(false);
    SceneObject* o = world->Instantiate(t.get());
    EXPECT_EQ(Take(), (Strings{"A:OnCreate"}));
    Frames(2, 0.005f);
    EXPECT_TRUE(Take().empty());
    o->GetComponent<RecordingBehaviour>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Strings{"A:OnEnable"}));
    Frame(0.005f);
    EXPECT_EQ(Take(), (Strings{"A:OnStart", "A:OnUpdate", "A:OnAfterUpdate", "A:OnGui", "A:OnGui"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenAndKeepsTheirOwnFlag) {
    auto t = Recorder("P");
    SceneObject& child = SceneObject::CreateChild(*t, "C");
    child.AddComponent<RecordingBehaviour>().label = "C";
    SceneObject* p = world->Instantiate(t.get());
    EXPECT_EQ(Take(), (Strings{"P:OnCreate", "P:OnEnable", "C:OnCreate", "C:OnEnable"}));
    // Only the parent is switched off. The child keeps its own flag, but activeInHierarchy also
    // depends on the parents, and that is what triggers its OnDisable.
    p->SetActive(false);
    SceneObject& c = p->transform().GetChild(0)->object();
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_EQ(Take(), (Strings{"P:OnDisable", "C:OnDisable"}));
}

TEST_F(LifecycleTest, InstantiateDuringUpdateJoinsFromTheNextPhase) {
    auto spawned = Recorder("S");
    auto spawner = Recorder("A");
    SceneObject* a = world->Instantiate(spawner.get());
    Frame(0.005f);
    Take();
    // The hook gets a plain pointer, while `spawned` goes on owning the template until the test
    // ends.
    const SceneObject* tpl = spawned.get();
    // Installed after the first frame, so A's OnStart is already out of the way when the spawn is
    // recorded.
    a->GetComponent<RecordingBehaviour>()->onHook = [tpl](RecordingBehaviour& self, const char* hook) {
        // The lookup limits this to one spawn; without it A would create another S in every
        // OnUpdate.
        if (std::string(hook) == "OnUpdate" && self.world().FindAllByName("S").empty())
            self.world().Instantiate(tpl);
    };
    Frame(0.005f);
    // Created and enabled at once; not updated in the frame that made it; started next frame.
    EXPECT_EQ(Take(),
              (Strings{"A:OnUpdate", "S:OnCreate", "S:OnEnable", "A:OnAfterUpdate", "A:OnGui", "A:OnGui"}));
    Frame(0.005f);
    EXPECT_EQ(Take(), (Strings{"S:OnStart", "A:OnUpdate", "S:OnUpdate", "A:OnAfterUpdate", "S:OnAfterUpdate",
                               "A:OnGui", "S:OnGui", "A:OnGui", "S:OnGui"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndRefsEmpty) {
    auto t = Recorder("A");
    SceneObject* o = world->Instantiate(t.get());
    Frame(0.005f);
    Take();
    // Taken before the destruction, to show that handles to the object and to its component both
    // empty.
    Ref<SceneObject> ref(o);
    Ref<RecordingBehaviour> comp(o->GetComponent<RecordingBehaviour>());
    o->GetComponent<RecordingBehaviour>()->onHook = [](RecordingBehaviour& self, const char* hook) {
        if (std::string(hook) == "OnUpdate") {
            self.world().Destroy(self.object());
            EXPECT_EQ(self.object().name(), "A");  // still readable in this frame
        }
    };
    Frame(0.005f);
    // The request comes in OnUpdate, yet the object still gets the rest of its frame; OnDisable
    // and OnDestroy follow the last GUI pass.
    EXPECT_EQ(Take(),
              (Strings{"A:OnUpdate", "A:OnAfterUpdate", "A:OnGui", "A:OnGui", "A:OnDisable", "A:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // Using an emptied ref throws rather than reaching into a destroyed object.
    EXPECT_THROW(ref->name(), NullReferenceError);
    EXPECT_EQ(world->FindFirst<RecordingBehaviour>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsAndASecondRequestDoesNotPostponeIt) {
    SceneObject& o = Make("Shot");
    Ref<SceneObject> ref(o);
    world->Destroy(o, 0.5f);
    world->Destroy(o, 2.0f);
    // Runs to about 0.49 s, just short of the first deadline of 0.5 s. The next run ends at about
    // 0.51 s; had the 2 s request replaced the first, the ref would still hold there.
    RunFor(0.49f, 0.01f);
    EXPECT_TRUE(ref);
    RunFor(0.02f, 0.01f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAnObjectDestroysItsChildrenAndOnlyThem) {
    SceneObject& root = Make("Root");
    SceneObject& child = Make("Child", &root);
    SceneObject& other = Make("Other");
    Ref<SceneObject> c(child), r(root), x(other);
    world->Destroy(root);
    Frame();
    EXPECT_FALSE(r);
    EXPECT_FALSE(c);
    EXPECT_TRUE(x);
    // Other is the one root left; Child went with its parent instead of being moved up to the top
    // level.
    EXPECT_EQ(world->roots().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    SceneObject& o = Make("A");
    auto& r = o.AddComponent<RecordingBehaviour>();
    Ref<RecordingBehaviour> ref(r);
    // Passing the component rather than its object limits the destruction to that component.
    world->Destroy(r);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<RecordingBehaviour>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);  // only the transform
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesRefsAtOnce) {
    SceneObject& o = Make("A");
    Ref<SceneObject> ref(o);
    world->DestroyImmediate(&o);
    // No frame runs in between, unlike with Destroy, which leaves refs valid until the frame ends.
    EXPECT_FALSE(ref);
    EXPECT_EQ(world->Find("A"), nullptr);
}

TEST_F(LifecycleTest, TimeScaleScalesDeltaAndPhysicsSteps) {
    world->time().timeScale = 2.0f;
    auto t = Recorder("A");
    world->Instantiate(t.get());
    Take();
    // 0.02 s of frame time at scale 2 becomes 0.04 s of world time, which holds two fixed steps of
    // 0.02 s.
    Frame(0.02f);
    EXPECT_FLOAT_EQ(world->time().delta(), 0.04f);
    EXPECT_EQ(std::count(RecordingBehaviour::Record().begin(), RecordingBehaviour::Record().end(),
                         std::string("A:OnPhysicsStep")),
              2);
    Frame(5.0f);  // capped at maxDelta (1/3 s) before scaling
    // The cap gives 1/3 s and the scale doubles it to 2/3 s. Scaling first would turn 5 s into 10
    // s and then cap it at 1/3 s.
    EXPECT_NEAR(world->time().delta(), 2.0f / 3.0f, 1e-6);
}

}  // namespace

namespace {

// A hook that throws leaves the rest of its phase alone: the behaviour created after the thrower still
// gets that hook in the same phase, and the thrower gets it again the next frame.
TEST_F(LifecycleTest, AThrowingHookDoesNotStopTheOtherBehavioursOfItsPhase) {
    for (const char* hook : {"OnStart", "OnPhysicsStep", "OnUpdate", "OnAfterUpdate", "OnGui"}) {
        SCOPED_TRACE(hook);
        // Each hook gets a fresh world, so the thrower of the previous round cannot add entries or
        // errors to this one.
        ResetWorld();
        RecordingBehaviour::Record().clear();
        auto a = Recorder("A"), b = Recorder("B");
        // A is instantiated before B and therefore runs first in each phase, so B's entry proves
        // that the phase went on after the throw.
        world->Instantiate(a.get())->GetComponent<RecordingBehaviour>()->onHook = [hook](RecordingBehaviour&,
                                                                                         const char* h) {
            if (std::string(h) == hook) throw std::runtime_error("boom");
        };
        world->Instantiate(b.get());
        Take();
        // A whole fixed step, because the OnPhysicsStep round needs a physics step in this single
        // frame.
        Frame(0.02f);
        const Strings record = Take();
        const std::string theirs = std::string("B:") + hook;
        EXPECT_NE(std::find(record.begin(), record.end(), theirs), record.end());
        EXPECT_TRUE(
            LogHas(LogLevel::Error, std::string("RecordingBehaviour.") + hook + " on 'A' failed: boom"))
            << LogText();
    }
}

TEST_F(LifecycleTest, ABehaviourDisabledBeforeItsFirstFrameGetsNoStartOrUpdateUntilEnabled) {
    auto t = Recorder("A");
    auto& r = *world->Instantiate(t.get())->GetComponent<RecordingBehaviour>();
    // Disabled after instantiation, so OnCreate and OnEnable have already run and OnDisable
    // answers them. OnStart is still owed and comes in the first frame after the behaviour is
    // enabled again.
    r.SetEnabled(false);
    EXPECT_EQ(Take(), (Strings{"A:OnCreate", "A:OnEnable", "A:OnDisable"}));
    // Each frame is long enough for a physics step, so the empty record rules out OnPhysicsStep as
    // well.
    Frames(3, 0.02f);
    EXPECT_TRUE(Take().empty());
    r.SetEnabled(true);
    EXPECT_EQ(Take(), (Strings{"A:OnEnable"}));
    Frame(0.02f);
    EXPECT_EQ(Take(), (Strings{"A:OnStart", "A:OnPhysicsStep", "A:OnUpdate", "A:OnAfterUpdate", "A:OnGui",
                               "A:OnGui"}));
}

// Inside a physics step delta() is the fixed step, whatever the frame's own time is; outside it is the
// frame's.
TEST_F(LifecycleTest, DeltaInsideAPhysicsStepIsTheFixedStep) {
    auto t = Recorder("A");
    std::vector<std::pair<std::string, float>> seen;
    world->Instantiate(t.get())->GetComponent<RecordingBehaviour>()->onHook = [&](RecordingBehaviour& b,
                                                                                  const char* h) {
        const std::string hook = h;
        if (hook == "OnPhysicsStep" || hook == "OnUpdate") seen.emplace_back(hook, b.world().time().delta());
    };
    // With a 0.02 s step, 0.05 s gives two steps and leaves 0.01 s; 0.013 s brings that to 0.023
    // s, one step; 0.1 s brings the remaining 0.003 s to 0.103 s, five steps. So physics and
    // update deltas are both seen in each round.
    for (float dt : {0.05f, 0.013f, 0.1f}) {
        SCOPED_TRACE(dt);
        // Entries from the previous round would be compared with the wrong dt.
        seen.clear();
        Frame(dt);
        ASSERT_FALSE(seen.empty());
        for (const auto& [hook, delta] : seen)
            EXPECT_FLOAT_EQ(delta, hook == "OnPhysicsStep" ? world->time().fixedDelta() : dt) << hook;
    }
}

// Only this world's objects and the assets it owns can be destroyed; anything else is refused, loudly.
TEST_F(LifecycleTest, DestroyRefusesTemplatesOtherWorldsObjectsAndAssetsItDoesNotOwn) {
    auto templ = Recorder("Template");
    engine::World other(kosmara::testing::TestOptions());
    SceneObject& stranger = other.CreateObject("Stranger");
    engine::Texture2D loose;
    loose.name = "Loose";
    engine::Texture2D& owned = world->CreateAsset<engine::Texture2D>();
    const Ref<engine::Texture2D> ownedRef(owned);
    struct Case {
        Object* target;
        const char* error;
    };
    // One case for each reason to refuse: a template object, a template's component, another
    // world's object and an asset this world did not create.
    const Case cases[] = {
        {templ.get(), "Destroy: 'Template' is part of a template"},
        {templ->GetComponent<RecordingBehaviour>(),
         "Destroy: RecordingBehaviour on 'Template' is part of a template"},
        {&stranger, "Destroy: 'Stranger' belongs to another world"},
        {&loose, "Destroy: the asset 'Loose' is not owned by this world"},
    };
    for (const Case& c : cases) {
        world->Destroy(c.target);
        EXPECT_TRUE(LogHas(LogLevel::Error, c.error)) << c.error << "\n" << LogText();
    }
    // The immediate form applies the same ownership check and puts its own name in the message.
    world->DestroyImmediate(&stranger);
    EXPECT_TRUE(LogHas(LogLevel::Error, "DestroyImmediate: 'Stranger' belongs to another world"));
    Frame();
    // Four refusals by Destroy and one by DestroyImmediate. Counted after a frame, so a refused
    // target that had been queued anyway would be gone by the checks below.
    EXPECT_EQ(Errors(), 5);
    EXPECT_NE(other.Find("Stranger"), nullptr);
    EXPECT_NE(templ->GetComponent<RecordingBehaviour>(), nullptr);
    world->Destroy(&owned);  // its own asset goes
    Frame();
    EXPECT_FALSE(ownedRef);
    // Still five: destroying an asset the world owns logs nothing.
    EXPECT_EQ(Errors(), 5);
}

}  // namespace
