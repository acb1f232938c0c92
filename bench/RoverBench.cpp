// Rover scenario: a fleet of four-wheeled rovers driving across flat ground, each on RoverControler_A
// with RoverSuspension, so every physics step casts each wheel's ray and solves each rover's tyres.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "rover/RoverControler_A.h"
#include "rover/RoverSuspension.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 12.0f;

void BuildRover(World& world, const Vector3& at) {
    SceneObject& rover = world.CreateObject("Rover");
    rover.transform().SetPosition(at);
    rover.AddComponent<BoxCollider>().size = {2, 0.6f, 3.6f};
    rover.AddComponent<RigidBody>().mass = 800;
    const Vector3 mounts[] = {
        {-1.15f, -0.25f, 1.3f}, {1.15f, -0.25f, 1.3f}, {-1.15f, -0.25f, -1.3f}, {1.15f, -0.25f, -1.3f}};
    WheelCollider* wheels[4];
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = world.CreateObject("Wheel", &rover);
        w.transform().SetLocalPosition(mounts[i]);
        wheels[i] = &w.AddComponent<WheelCollider>();
        wheels[i]->radius = 0.45f;
        world.CreateObject("Visual", &w);
    }
    rover.AddComponent<RoverSuspension>();
    auto& drive = rover.AddComponent<RoverControler_A>();
    drive.axleInfos = {AxleInfo{*wheels[0], *wheels[1], false, true},
                       AxleInfo{*wheels[2], *wheels[3], true, false}};
    drive.maxMotorTorque = 300;
    drive.maxSteeringAngle = 20;
}

// One frame with one physics step (at the rovers' time scale of 2) of N rovers driving and turning.
void BM_RoverFleet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(kosmara::bench::Quiet());
    SceneObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {4000, 1, 4000};
    int side = 1;
    while (side * side < n)
        ++side;
    for (int i = 0; i < n; ++i)
        BuildRover(world,
                   Vector3(static_cast<float>(i % side), 0.0f, static_cast<float>(i / side)) * kSpacing +
                       Vector3(0, 0.8f, 0));
    world.input().SetAxis("Vertical", 1);
    world.input().SetAxis("Horizontal", 0.3f);
    for (int i = 0; i < 100; ++i)  // settle on the springs and get going
        world.RunFrame(kStep / 2);
    for (auto _ : state)
        world.RunFrame(kStep / 2);
    state.counters["ns_per_wheel"] =
        benchmark::Counter(static_cast<double>(4 * n),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * 4 * n);
}
BENCHMARK(BM_RoverFleet)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
