// Lifecycle order of behaviours through creation, frames, deactivation and destruction.
#include <gtest/gtest.h>

#include "support/RecordingBehaviour.h"
#include "support/TestWorld.h"

using namespace engine;
using kosmara::testing::RecordingBehaviour;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public kosmara::testing::TestWorld {
protected:
    LifecycleTest() {
        RecordingBehaviour::Record().clear();
        world->time().SetFixedDelta(0.02f);
    }
    Strings Take() {
        Strings r = RecordingBehaviour::Record();
        RecordingBehaviour::Record().clear();
        return r;
    }
};

TEST_F(LifecycleTest, CreateEnableStartThenFramesInPhaseOrder) {
    Make("A").AddComponent<RecordingBehaviour>().label = "A";
    // OnCreate and OnEnable run inside AddComponent, before the label was set.
    EXPECT_EQ(Take(), (Strings{"R:OnCreate", "R:OnEnable"}));
    Frame(0.02f);
    EXPECT_EQ(Take(), (Strings{"A:OnStart", "A:OnPhysicsStep", "A:OnUpdate", "A:OnAfterUpdate", "A:OnGui"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtFrameEndAndRefsEmpty) {
    SceneObject& o = Make("A");
    auto& r = o.AddComponent<RecordingBehaviour>();
    r.label = "A";
    Frame(0.005f);
    Take();
    Ref<SceneObject> ref(o);
    r.onHook = [](RecordingBehaviour& self, const char* hook) {
        if (std::string(hook) == "OnUpdate") self.world().Destroy(self.object());
    };
    Frame(0.005f);
    EXPECT_EQ(Take(), (Strings{"A:OnUpdate", "A:OnAfterUpdate", "A:OnGui", "A:OnDisable", "A:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->name(), NullReferenceError);
}

}  // namespace
