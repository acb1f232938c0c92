// Per-step force providers: when they run within a physics step, that their forces reach the step they
// were added in, and that a failing or removed provider does not disturb the others.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsTestSupport.h"
#include "engine/physics/ForceProvider.h"

using namespace engine;
using kosmara::testing::PhysicsTest;

namespace {

std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
}

// Pushes its body along x with `push` newtons each step and notes when it ran.
class Thruster : public Behaviour, public ForceProvider {
    KOSMARA_COMPONENT(Thruster, Behaviour)
    std::string label = "T";
    float push = 10;
    bool fail = false;
    Ref<Thruster> removeOther;  // removed from inside this provider's pass

    void ApplyStepForces(float fixedDelta) override {
        Order().push_back(label + ":forces " + std::to_string(fixedDelta));
        if (Thruster* o = removeOther.get()) world().physics().RemoveForceProvider(*o);
        if (fail) throw std::runtime_error("no fuel");
        GetComponent<RigidBody>()->AddForce(Vector3(push, 0, 0));
    }
    std::string ForceProviderName() const override { return DisplayName(); }

protected:
    void OnEnable() override { world().physics().AddForceProvider(*this); }
    void OnDisable() override { world().physics().RemoveForceProvider(*this); }
    void OnPhysicsStep() override { Order().push_back(label + ":step"); }
};

class ForceProviderTest : public PhysicsTest {
protected:
    ForceProviderTest() { Order().clear(); }
    Thruster& Craft(const std::string& label, float x) {
        SceneObject& o = At(label, Vector3(x, 0, 0));
        o.AddComponent<BoxCollider>();
        Floating(o, 2.0f);
        Thruster& t = o.AddComponent<Thruster>();
        t.label = label;
        return t;
    }
};

TEST_F(ForceProviderTest, RunsAfterThePhysicsStepHooksAndItsForceActsInTheSameStep) {
    Thruster& a = Craft("A", 0);
    Craft("B", 10);
    Step();
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"A:step", "B:step", "A:forces 0.020000", "B:forces 0.020000"}));
    // 10 N on 2 kg over 0.02 s.
    EXPECT_NEAR(a.GetComponent<RigidBody>()->velocity().x, 0.1f, 1e-5f);
}

TEST_F(ForceProviderTest, AFailingProviderIsLoggedAndTheOthersStillPush) {
    Thruster& a = Craft("A", 0);
    Thruster& b = Craft("B", 10);
    a.fail = true;
    Step();
    EXPECT_TRUE(LogHas(LogLevel::Error, "Thruster on 'A'.ApplyStepForces failed: no fuel")) << LogText();
    EXPECT_NEAR(b.GetComponent<RigidBody>()->velocity().x, 0.1f, 1e-5f);
}

TEST_F(ForceProviderTest, RemovedProvidersStopAtOnceEvenDuringThePass) {
    Thruster& a = Craft("A", 0);
    Thruster& b = Craft("B", 10);
    Thruster& c = Craft("C", 20);
    a.removeOther = Ref<Thruster>(b);
    c.SetEnabled(false);
    Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A:step", "B:step", "A:forces 0.020000"}));
    EXPECT_EQ(b.GetComponent<RigidBody>()->velocity().x, 0.0f);
    Order().clear();
    world->DestroyImmediate(&a.object());
    Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"B:step"}));
}

}  // namespace
