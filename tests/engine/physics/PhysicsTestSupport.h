// Shared pieces of the physics tests: a fixture that steps exactly one fixed step per frame, object
// builders, and a behaviour that records every contact and trigger call it receives.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

// Entries are "label:OnContactBegin:otherName" and so on, in call order.
class PhysicsRecorder : public engine::Behaviour {
    KOSMARA_COMPONENT(PhysicsRecorder, engine::Behaviour)

    static std::vector<std::string>& Record() {
        // Function-local static, so all recorders in the process share one list. Calls on
        // different objects interleave in the order they happened, and only the label tells the
        // recorders apart.
        static std::vector<std::string> r;
        return r;
    }
    std::string label = "R";
    std::vector<engine::Contact> contacts;  // every contact call received, begin and end
    // Called after the entry is stored; an empty function is skipped.
    std::function<void(PhysicsRecorder&, const std::string& hook)> onCall;

protected:
    void OnContactBegin(const engine::Contact& c) override { Note("OnContactBegin", c.otherCollider, &c); }
    void OnContactEnd(const engine::Contact& c) override { Note("OnContactEnd", c.otherCollider, &c); }
    void OnTriggerBegin(engine::Collider& other) override { Note("OnTriggerBegin", &other, nullptr); }
    void OnTriggerEnd(engine::Collider& other) override { Note("OnTriggerEnd", &other, nullptr); }

private:
    // The trigger hooks pass null for c, so they add a text entry but nothing to contacts. A
    // collider reference that no longer resolves is written as "?", for example
    // "R:OnContactEnd:?".
    void Note(const char* hook, const engine::Ref<engine::Collider>& other, const engine::Contact* c) {
        Record().push_back(label + ":" + hook + ":" + (other ? other->object().name() : std::string("?")));
        if (c) contacts.push_back(*c);
        if (onCall) onCall(*this, hook);
    }
};

class PhysicsTest : public TestWorld {
protected:
    // Step depends on this matching the world's fixed step: a shorter frame could hold no physics
    // step.
    static constexpr float kStep = 0.02f;  // the default fixed step

    // The shared record outlives each fixture, so entries from an earlier test would otherwise
    // show up in this one.
    PhysicsTest() { PhysicsRecorder::Record().clear(); }
    engine::Physics& physics() { return world->physics(); }
    // One frame holding exactly one physics step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            world->RunFrame(kStep);
    }
    // Copies before clearing, so a second call returns only what was recorded in between.
    std::vector<std::string> Take() {
        std::vector<std::string> r = PhysicsRecorder::Record();
        PhysicsRecorder::Record().clear();
        return r;
    }

    engine::SceneObject& At(const std::string& name, const engine::Vector3& position,
                            engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = Make(name, parent);
        // World space, even under a parent: a wing placed at (3, 0, 30) below a ship at (0, 0, 30)
        // stays at z 30, not 60.
        o.transform().SetPosition(position);
        return o;
    }
    engine::SphereCollider& Sphere(const std::string& name, const engine::Vector3& position,
                                   float radius = 0.5f) {
        auto& s = At(name, position).AddComponent<engine::SphereCollider>();
        s.radius = radius;
        return s;
    }
    engine::BoxCollider& Box(const std::string& name, const engine::Vector3& position,
                             const engine::Vector3& size = engine::Vector3::one()) {
        auto& b = At(name, position).AddComponent<engine::BoxCollider>();
        b.size = size;
        return b;
    }
    // A dynamic body with gravity off.
    engine::RigidBody& Floating(engine::SceneObject& o, float mass = 1.0f) {
        auto& rb = o.AddComponent<engine::RigidBody>();
        rb.mass = mass;
        rb.useGravity = false;
        // Without angular drag a spin set by a test is not slowed, so expected values follow from
        // the torque alone. Linear drag stays at its default.
        rb.angularDrag = 0;
        return rb;
    }
    PhysicsRecorder& Recorder(engine::SceneObject& o, const std::string& label) {
        auto& r = o.AddComponent<PhysicsRecorder>();
        r.label = label;
        return r;
    }
};

}  // namespace kosmara::testing
