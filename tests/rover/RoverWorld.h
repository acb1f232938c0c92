// Fixture of the rover tests: flat ground and a four-wheeled rover body built in code.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

class RoverWorld : public TestWorld {
protected:
    static constexpr float kStep = 0.02f;  // the fixed step

    // A ground slab with its top at y = 0.
    engine::SceneObject& Ground() {
        engine::SceneObject& g = Make("Ground");
        g.transform().SetPosition({0, -0.5f, 0});
        g.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
        return g;
    }
    // A 1000 kg rover body (2 x 0.5 x 4) at `at`; wheels at (+-1, 0, +-1.5) under it, named FrontLeft,
    // FrontRight, RearLeft, RearRight, with radius 0.4, travel 0.3 and their spring at half travel.
    engine::SceneObject& Rover(const engine::Vector3& at = {0, 0.55f, 0}, bool withWheels = true) {
        engine::SceneObject& rover = Make("Rover");
        rover.transform().SetPosition(at);
        rover.AddComponent<engine::BoxCollider>().size = {2, 0.5f, 4};
        rover.AddComponent<engine::RigidBody>().mass = 1000;
        if (!withWheels) return rover;
        const char* names[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
        const engine::Vector3 mounts[] = {{-1, 0, 1.5f}, {1, 0, 1.5f}, {-1, 0, -1.5f}, {1, 0, -1.5f}};
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& w = Make(names[i], &rover);
            w.transform().SetLocalPosition(mounts[i]);
            auto& wc = w.AddComponent<engine::WheelCollider>();
            wc.radius = 0.4f;
            wc.suspensionDistance = 0.3f;
            wc.suspensionSpring = {25000, 4000, 0.5f};
            wheels.push_back(&wc);
        }
        return rover;
    }
    // A frame that holds exactly one physics step at the given time scale.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            world->RunFrame(kStep / world->time().timeScale);
    }
    engine::Input& input() { return world->input(); }

    std::vector<engine::WheelCollider*> wheels;
};

}  // namespace kosmara::testing
