// Physics scenarios: a fleet of craft on a flight model (a relative torque and a forward velocity each
// physics step), beside the same loop written directly against Bullet; static colliders turned by their
// transforms; ray casts into a field of static spheres, beside Bullet's own ray test.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include "bench/BenchWorld.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Seconds of simulated time per frame. The engine runs pass it to RunFrame and the raw Bullet run
// passes it to stepSimulation, so a change here reaches both sides of the comparison.
constexpr float kStep = 0.02f;
constexpr float kSpeed = 60.0f;
constexpr float kSpacing = 25.0f;  // apart enough that the turning craft rarely meet

using kosmara::bench::Quiet;

// Craft i starts on a cube grid and turns by its own small torque.
Vector3 GridPosition(int i, int side) {
    // Index i is read as a number in base side: x is the lowest digit, then y, then z. With side
    // 3, i = 7 gives cell (1, 2, 0) and position (25, 50, 0). side must not be zero.
    return Vector3(static_cast<float>(i % side), static_cast<float>((i / side) % side),
                   static_cast<float>(i / (side * side))) *
           kSpacing;
}
// Depends on i alone, so craft i gets the same torque in the engine run and in the raw Bullet run.
// The pattern repeats every 21 craft; i = 8 gives (0.31, 0.2, -0.2).
Vector3 CraftTorque(int i) {
    return Vector3(0.3f + 0.01f * static_cast<float>(i % 7), 0.2f, -0.1f * static_cast<float>(i % 3));
}
// Rounding the cube root up gives a cube with room for all n: 100 craft need side 5 (125 cells),
// and 5000 need side 18 (5832 cells).
int GridSide(int n) {
    return static_cast<int>(std::ceil(std::cbrt(static_cast<double>(n))));
}

class FlightModel : public Behaviour {
    KOSMARA_COMPONENT(FlightModel, Behaviour)
    Vector3 torque;

protected:
    // OnPhysicsStep uses this reference without a check, so the object needs its RigidBody before
    // this behaviour starts.
    void OnStart() override { body = GetComponent<RigidBody>(); }
    void OnPhysicsStep() override {
        body->AddRelativeTorque(torque);
        // The velocity is replaced, not added to, so the craft is put back to kSpeed along its
        // current heading each step and the torque alone decides where it goes.
        body->SetVelocity(transform().forward() * kSpeed);
    }

public:
    Ref<RigidBody> body;
};

void PerBody(benchmark::State& state, int n) {
    // The inverted rate is elapsed time divided by n times the iterations: a 2 ms frame over 1000
    // bodies reports 2 microseconds per body.
    state.counters["ns_per_body"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}

// One frame with one physics step of N craft, through the whole frame loop.
void BM_PhysicsFlightEngine(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    const int side = GridSide(n);
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.CreateObject("Craft");
        o.transform().SetPosition(GridPosition(i, side));
        o.AddComponent<BoxCollider>();
        RigidBody& rb = o.AddComponent<RigidBody>();
        rb.useGravity = false;
        o.AddComponent<FlightModel>().torque = CraftTorque(i);
    }
    // An untimed first frame keeps one-off work, such as OnStart and the building of the physics
    // bodies, out of the measurement.
    world.RunFrame(kStep);
    for (auto _ : state)
        world.RunFrame(kStep);
    PerBody(state, n);
}
BENCHMARK(BM_PhysicsFlightEngine)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same craft and loop on Bullet alone: torque about the body's own axes, forward velocity, the
// engine's angular drag and angular speed cap, one step. `engineSettings`: the broadphase set up as the
// engine sets it up (the fair comparison); else Bullet's defaults, for reference.
void FlightRawBullet(benchmark::State& state, bool engineSettings) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    // With deferral on, Bullet looks for overlaps of moved boxes in one later pass instead of at
    // every box update. The prediction below stretches a moved box in its direction of motion, so
    // its tree leaf needs updating less often.
    broadphase.m_deferedcollide = engineSettings;
    broadphase.m_prediction = engineSettings ? 1 : 0;  // as the engine sets its own
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to these four helpers, so they are declared before it and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    // Bullet does not derive inertia from mass by itself. For this unit cube of mass 1 it comes to
    // 1/6 about each axis; left at zero, the torques would turn nothing.
    box.calculateLocalInertia(1.0f, inertia);
    const int n = static_cast<int>(state.range(0));
    const int side = GridSide(n);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btVector3> torques;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = GridPosition(i, side);
        // With no motion state, the body's own world transform is the only record of its pose, and
        // step reads it directly. All bodies share the one box shape.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        info.m_angularDamping = 0.05f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        const Vector3 t = CraftTorque(i);
        torques.emplace_back(t.x, t.y, t.z);
    }
    auto step = [&] {
        for (size_t i = 0; i < bodies.size(); ++i) {
            btRigidBody& b = *bodies[i];
            const btMatrix3x3& basis = b.getWorldTransform().getBasis();
            // applyTorque expects world axes, so the basis turns the body's local torque into
            // them. Bullet clears forces after stepping, which is why this is repeated before
            // every step.
            b.applyTorque(basis * torques[i]);
            b.setLinearVelocity(basis * btVector3(0, 0, kSpeed));
            b.activate();
        }
        // Zero substeps turns off Bullet's time accumulator: each call makes exactly one step of
        // kStep, with no interpolation.
        world.stepSimulation(kStep, 0, kStep);
        for (auto& b : bodies) {
            const btVector3 w = b->getAngularVelocity();
            // 49 is the cap of 7 squared, which spares slow bodies the square root. A spin of 14
            // has squared length 196 and is scaled by 0.5 to 7; zero spin never reaches the
            // division.
            if (w.length2() > 49.0f) b->setAngularVelocity(w * (7.0f / w.length()));
        }
    };
    step();
    for (auto _ : state)
        step();
    PerBody(state, n);
    // The bodies are declared after the world and so are destroyed before it; they must leave it
    // first, or its destructor would touch freed objects.
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
}
void BM_PhysicsFlightRawBullet(benchmark::State& state) {
    FlightRawBullet(state, true);
}
void BM_PhysicsFlightRawBulletDefaults(benchmark::State& state) {
    FlightRawBullet(state, false);
}
BENCHMARK(BM_PhysicsFlightRawBullet)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFlightRawBulletDefaults)->Arg(5000)->Unit(benchmark::kMicrosecond);

// N static colliders that turn on their own every frame, as a scene's asteroids do (a collider without a
// rigid body, moved by its transform): one frame with its physics step, per collider.
class Tumbler : public Behaviour {
    KOSMARA_COMPONENT(Tumbler, Behaviour)

protected:
    // Scaled by frame time, so the turning rate does not depend on the step: a delta of 0.02 turns
    // by (0.06, 0.14, 0.22).
    void OnUpdate() override { transform().Rotate(Vector3(3, 7, 11) * world().time().delta()); }
};

void BM_PhysicsTumblingStaticColliders(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    const int side = GridSide(n);
    SceneObject& field = world.CreateObject("Field");
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.CreateObject("Rock", &field);
        o.transform().SetPosition(GridPosition(i, side));
        o.AddComponent<SphereCollider>();
        o.AddComponent<Tumbler>();
    }
    world.RunFrame(kStep);
    for (auto _ : state)
        world.RunFrame(kStep);
    state.counters["ns_per_collider"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PhysicsTumblingStaticColliders)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// An asteroid field: static spheres in a 400-unit cube; rays from random points in random directions.
struct Field {
    static constexpr int kSpheres = 5000;
    static constexpr int kRays = 10000;
    static constexpr float kHalf = 200.0f;
    // Shorter than the cube's diagonal of about 693, so a ray from one corner can end before the
    // opposite one.
    static constexpr float kReach = 500.0f;

    // All spheres are drawn before any ray, from one generator. Reordering the draws or changing a
    // count changes everything drawn afterwards.
    explicit Field(Random& random) {
        for (int i = 0; i < kSpheres; ++i) {
            centres.emplace_back(random.Range(-kHalf, kHalf), random.Range(-kHalf, kHalf),
                                 random.Range(-kHalf, kHalf));
            radii.push_back(random.Range(1.0f, 4.0f));
        }
        for (int i = 0; i < kRays; ++i) {
            origins.emplace_back(random.Range(-kHalf, kHalf), random.Range(-kHalf, kHalf),
                                 random.Range(-kHalf, kHalf));
            directions.push_back(random.OnUnitSphere());
        }
    }
    // Parallel arrays: centres[i] goes with radii[i], and origins[i] with directions[i].
    std::vector<Vector3> centres, origins, directions;
    std::vector<float> radii;
};

void PerRay(benchmark::State& state, int hits) {
    state.counters["ns_per_ray"] = benchmark::Counter(
        Field::kRays, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // hits covers a single pass over the rays, so 2500 hits give 0.25. Comparable shares show that
    // two ray benchmarks do similar work.
    state.counters["hit_share"] = static_cast<double>(hits) / Field::kRays;
    state.SetItemsProcessed(state.iterations() * Field::kRays);
}

void BM_PhysicsRaycastEngine(benchmark::State& state) {
    World world(Quiet());
    Field field(world.random());
    for (int i = 0; i < Field::kSpheres; ++i) {
        SceneObject& o = world.CreateObject("Asteroid");
        o.transform().SetPosition(field.centres[static_cast<size_t>(i)]);
        o.AddComponent<SphereCollider>().radius = field.radii[static_cast<size_t>(i)];
    }
    world.RunFrame(kStep);
    Physics& physics = world.physics();
    int hits = 0;
    for (auto _ : state) {
        // Reset per iteration, so the count left after the loop is that of the last pass and not a
        // growing sum.
        hits = 0;
        RaycastHit hit;
        for (int i = 0; i < Field::kRays; ++i)
            hits += physics.Raycast(field.origins[static_cast<size_t>(i)],
                                    field.directions[static_cast<size_t>(i)], Field::kReach, hit);
        benchmark::DoNotOptimize(hit);
    }
    PerRay(state, hits);
}
BENCHMARK(BM_PhysicsRaycastEngine)->Unit(benchmark::kMillisecond);

void BM_PhysicsRaycastRawBullet(benchmark::State& state) {
    // The fixed seed gives the same field on every run of the same build.
    Random random(1);
    Field field(random);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    std::vector<std::unique_ptr<btSphereShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < Field::kSpheres; ++i) {
        shapes.push_back(std::make_unique<btSphereShape>(field.radii[static_cast<size_t>(i)]));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        const Vector3& c = field.centres[static_cast<size_t>(i)];
        // Placed before being added, because adding computes the object's broadphase box from this
        // transform.
        o->getWorldTransform().setOrigin(btVector3(c.x, c.y, c.z));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    world.updateAabbs();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < Field::kRays; ++i) {
            const Vector3& o = field.origins[static_cast<size_t>(i)];
            // Bullet's ray test takes two end points instead of a direction and a length: from the
            // origin along +z, the end is (0, 0, 500).
            const Vector3 e = o + field.directions[static_cast<size_t>(i)] * Field::kReach;
            const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
            // A new callback for each ray, since it holds the closest fraction found so far; a
            // reused one would cut the next ray short at the previous hit.
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            world.rayTest(from, to, result);
            hits += result.hasHit();
            benchmark::DoNotOptimize(result.m_closestHitFraction);
        }
    }
    PerRay(state, hits);
    for (auto& o : objects)
        world.removeCollisionObject(o.get());
}
BENCHMARK(BM_PhysicsRaycastRawBullet)->Unit(benchmark::kMillisecond);

}  // namespace
