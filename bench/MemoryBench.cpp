// Memory per object: heap bytes in use (allocator overhead included) per empty object, per object with
// one behaviour, and per rigid body with a box collider, beside a raw Bullet body with its own box shape
// (the floor for the last), as counters; the time is that of creating them.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "bench/BenchWorld.h"

#include "engine/Engine.h"
#include "engine/core/ComponentPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

using kosmara::bench::Quiet;

class Idle : public Behaviour {
    KOSMARA_COMPONENT(Idle, Behaviour)

protected:
    void OnUpdate() override {}
};

// Component slabs are heap blocks too; their unused part is not in use.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - ComponentPool::FreeBytes();
}

enum Kind { kEmpty, kBehaviour, kBody, kRawBulletBody };

// A Bullet world set up as the engine sets up its own, with `n` unit boxes laid out as the engine's row.
double RawBulletBytesPerBody(int n) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    broadphase.m_deferedcollide = true;
    broadphase.m_prediction = 1;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));
    world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    const size_t before = HeapInUse();
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    shapes.reserve(n);
    bodies.reserve(n);
    for (int i = 0; i < n; ++i) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(
            btVector3(static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
    const double bytes = static_cast<double>(HeapInUse() - before) / n;
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    return bytes;
}

void BM_MemoryPerObject(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    constexpr int kObjects = 10000;
    double bytes = 0;
    for (auto _ : state) {
        if (kind == kRawBulletBody) {
            bytes = RawBulletBytesPerBody(kObjects);
            continue;
        }
        state.PauseTiming();
        auto world = std::make_unique<World>(Quiet());
        world->RunFrame(1.0f / 60.0f);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& o = world->CreateObject("Object");
            if (kind == kBehaviour) o.AddComponent<Idle>();
            if (kind == kBody) {
                o.transform().SetPosition(
                    {static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3});
                o.AddComponent<BoxCollider>();
                o.AddComponent<RigidBody>().useGravity = false;
            }
        }
        // The physics side builds its bodies on the next frame.
        world->RunFrame(1.0f / 60.0f);
        state.PauseTiming();
        bytes = static_cast<double>(HeapInUse() - before) / kObjects;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = bytes;
}
BENCHMARK(BM_MemoryPerObject)
    ->Arg(kEmpty)
    ->Arg(kBehaviour)
    ->Arg(kBody)
    ->Arg(kRawBulletBody)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
