// Colliders: what they belong to as bodies and hierarchies change, world scale, meshes, the stand-in
// for a required collider, copies made by Instantiate, and ignore pairs across disabling.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace engine;
using kosmara::testing::PhysicsTest;
using Strings = std::vector<std::string>;

namespace {

// Builds small scenes, changes a body, parent, scale or mesh, and then checks with rays and
// attachedRigidbody what the colliders have become. Changes to transforms and meshes are followed
// by a Step before the ray is cast. Disabling a body and destroying an object with
// DestroyImmediate are checked without one, as they must show at once. The trigger tests read the
// recorded calls through Take, which also empties the record for the next check.
class NeedsCollider : public Behaviour {
    KOSMARA_COMPONENT(NeedsCollider, Behaviour)
};

class ColliderTest : public PhysicsTest {
protected:
    // Returns false only when the ray meets nothing, and leaves early because there is then no
    // collider to read. A wrong name or distance fails the test but still returns true.
    bool HitAt(const Vector3& origin, const Vector3& direction, float expectedDistance, const char* name) {
        RaycastHit hit;
        if (!physics().Raycast(origin, direction, 1000, hit)) {
            ADD_FAILURE() << "no hit, expected " << name;
            return false;
        }
        EXPECT_EQ(hit.collider->object().name(), name);
        EXPECT_NEAR(hit.distance, expectedDistance, 1e-3f);
        return true;
    }
    // The side is twice `half`. Both triangles share the diagonal from vertex 0 to vertex 2 and
    // wind the same way, so they face the same side.
    Mesh& Quad(float half) {
        Mesh& m = world->CreateAsset<Mesh>();
        // Facing up (+y): seen from above its vertices run clockwise.
        m.SetVertices({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}});
        m.SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }
    // The flat base lies 0.5 below the origin and the apex 1 above it; the resting heights in the
    // landing test come from these numbers.
    Mesh& Tetrahedron() {
        Mesh& m = world->CreateAsset<Mesh>();
        m.SetVertices({{-1, -0.5f, -1}, {1, -0.5f, -1}, {0, -0.5f, 1}, {0, 1, 0}});
        m.SetTriangles({0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0});
        return m;
    }
};

TEST_F(ColliderTest, ARequiredColliderIsABox) {
    // The requirement has to be registered before the component is added, and it names the base
    // type Collider, not a shape.
    TypeRegistry::Global().Register<NeedsCollider>("NeedsColliderForTest").Requires<Collider>();
    SceneObject& o = Make("Needy");
    o.AddComponent<NeedsCollider>();
    EXPECT_NE(o.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(o.GetComponents<Collider>().size(), 1u);
}

TEST_F(ColliderTest, SphereGrowsWithTheLargestScaleAxis) {
    SphereCollider& s = Sphere("Ball", Vector3(0, 0, 20), 1);
    s.transform().SetLocalScale(Vector3(1, 3, 2));
    Step();
    // The radius 1 grows by the largest axis, 3, so the near side is at 20 - 3 = 17.
    HitAt(Vector3::zero(), Vector3::forward(), 17, "Ball");
    // A parent's scale counts too, and moves it.
    SceneObject& parent = At("Parent", Vector3::zero());
    s.transform().SetParent(&parent.transform());
    parent.transform().SetLocalScale(Vector3(2, 2, 2));
    Step();
    // The parent doubles both the offset, 20 to 40, and the radius, 3 to 6.
    HitAt(Vector3::zero(), Vector3::forward(), 40 - 6, "Ball");
}

TEST_F(ColliderTest, StaticMeshGroundHoldsABodyAndAHullOnABodyLands) {
    auto& ground = At("Ground", Vector3::zero()).AddComponent<MeshCollider>();
    ground.sharedMesh = &Quad(10);
    SceneObject& rock = At("Rock", Vector3(0, 3, 0));
    auto& hull = rock.AddComponent<MeshCollider>();
    hull.sharedMesh = &Tetrahedron();
    rock.AddComponent<RigidBody>();
    Step(150);
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.01f) << "resting on its flat base";
    EXPECT_LT(Quaternion::Angle(rock.transform().rotation(), Quaternion::identity()), 15.0f);
    RaycastHit hit;
    ASSERT_TRUE(
        physics().Raycast(rock.transform().position() + Vector3(0, 10, 0), Vector3::down(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "Rock");
    EXPECT_NEAR(hit.point.y, 1.5f, 0.1f) << "the apex, a little rounded";
    // Cast well to the side of the rock, so that it meets the ground at y = 0.
    HitAt(Vector3(5, 10, 5), Vector3::down(), 10, "Ground");
}

TEST_F(ColliderTest, AMeshWithoutDataCollidesWithNothing) {
    auto& mc = At("Empty", Vector3::zero()).AddComponent<MeshCollider>();
    Step();
    RaycastHit hit;
    EXPECT_FALSE(physics().Raycast(Vector3(0, 5, 0), Vector3::down(), 100, hit));
    Mesh& quad = Quad(1);
    mc.sharedMesh = &quad;
    Step();
    HitAt(Vector3(0, 5, 0), Vector3::down(), 5, "Empty");
    // The collider still refers to the destroyed mesh; after the next step it must have no shape
    // and log no error.
    world->DestroyImmediate(&quad);
    Step();
    EXPECT_FALSE(physics().Raycast(Vector3(0, 5, 0), Vector3::down(), 100, hit)) << "its mesh is gone";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ColliderTest, ReparentingUnderABodyMakesAPartOfIt) {
    SceneObject& ship = At("Ship", Vector3::zero());
    RigidBody& rb = Floating(ship);
    ship.AddComponent<SphereCollider>();
    BoxCollider& crate = Box("Crate", Vector3(0, 0, 10));
    Step();
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    crate.transform().SetParent(&ship.transform());
    Step();
    EXPECT_EQ(crate.attachedRigidbody(), &rb);
    // The crate reached only up to y = 0.5 before, so the ray at y = 1 finds it only if it rose
    // with the ship.
    rb.SetVelocity(Vector3(0, 50, 0));
    Step();
    HitAt(Vector3(0, 1, 0), Vector3::forward(), 9.5f, "Crate");
    // Detached again: static where it was left.
    crate.transform().SetParent(nullptr);
    // The ship keeps flying upwards during these steps, so an unchanged hit shows that the crate
    // no longer follows it.
    Step(3);
    EXPECT_EQ(crate.attachedRigidbody(), nullptr);
    HitAt(Vector3(0, 1, 0), Vector3::forward(), 9.5f, "Crate");
}

TEST_F(ColliderTest, RemovingTheBodyLeavesItsCollidersStatic) {
    SceneObject& o = At("Thing", Vector3::zero());
    SphereCollider& s = o.AddComponent<SphereCollider>();
    RigidBody& rb = o.AddComponent<RigidBody>();
    Step(5);
    const float y = o.transform().position().y;
    EXPECT_LT(y, 0.0f);
    EXPECT_EQ(s.attachedRigidbody(), &rb);
    // The collider loses its body as soon as the body is disabled, before any step.
    rb.SetEnabled(false);
    EXPECT_EQ(s.attachedRigidbody(), nullptr);
    Step(5);
    // Compared exactly, since nothing may move the object once its body is off.
    EXPECT_EQ(o.transform().position().y, y) << "no longer falls";
    world->Destroy(&rb);
    Step();
    EXPECT_EQ(physics().bodyCount(), 0);
    HitAt(Vector3(0, y, -10), Vector3::forward(), 9.5f, "Thing");
}

TEST_F(ColliderTest, ANestedBodyKeepsItsOwnColliders) {
    SceneObject& outer = At("Outer", Vector3::zero());
    Floating(outer);
    outer.AddComponent<BoxCollider>();
    SceneObject& inner = At("Inner", Vector3(5, 0, 0), &outer);
    RigidBody& innerBody = Floating(inner);
    SceneObject& innerPart = At("InnerPart", Vector3(5, 0, 2), &inner);
    BoxCollider& part = innerPart.AddComponent<BoxCollider>();
    Step();
    // The nearest body up the hierarchy owns a collider: InnerPart belongs to Inner although Outer
    // is above both.
    EXPECT_EQ(part.attachedRigidbody(), &innerBody);
    EXPECT_EQ(outer.GetComponent<BoxCollider>()->attachedRigidbody(), outer.GetComponent<RigidBody>());
}

TEST_F(ColliderTest, ATriggerOnABodyMovesWithIt) {
    SceneObject& ship = At("Ship", Vector3::zero());
    RigidBody& rb = Floating(ship);
    SceneObject& sensor = At("Sensor", Vector3(0, 0, 5), &ship);
    sensor.AddComponent<SphereCollider>().isTrigger = true;
    Recorder(sensor, "S");
    Box("Buoy", Vector3(0, 0, 30));
    rb.SetVelocity(Vector3(0, 0, 25));
    Strings calls;
    // Stops at the first recorded call, so that the ship's position can be compared with the
    // moment of contact.
    for (int i = 0; i < 60 && calls.empty(); ++i) {
        Step();
        calls = Take();
    }
    EXPECT_EQ(calls, Strings{"S:OnTriggerBegin:Buoy"});
    // The buoy's near face is at 29.5 and the sensor reaches 5.5 ahead of the ship, so they meet
    // at z = 24; the tolerance allows for the distance covered in a step.
    EXPECT_NEAR(ship.transform().position().z, 24.5f, 0.6f) << "met when the sensor reached the buoy";
    RaycastHit hit;
    ASSERT_TRUE(
        physics().Raycast(Vector3(0, 10, ship.transform().position().z + 5), Vector3::down(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "Sensor");
    // The hit's collider is the part that was struck, while its transform is that of the object
    // with the body.
    EXPECT_EQ(hit.transform.get(), &ship.transform());
}

TEST_F(ColliderTest, AKinematicTriggerMeetsStaticColliders) {
    SceneObject& gate = At("Gate", Vector3(-5, 0, 0));
    gate.AddComponent<BoxCollider>().isTrigger = true;
    gate.AddComponent<RigidBody>().isKinematic = true;
    Recorder(gate, "G");
    Sphere("Post", Vector3::zero());
    Step();
    EXPECT_EQ(Take(), Strings{});
    // The gate moves from -4 to 0 in steps of 1 and overlaps the post along the way; later steps
    // in contact must not repeat the Begin.
    for (int i = 1; i <= 5; ++i) {
        gate.transform().SetPosition(Vector3(-5.0f + i, 0, 0));
        Step();
    }
    EXPECT_EQ(Take(), (Strings{"G:OnTriggerBegin:Post"}));
    gate.transform().SetPosition(Vector3(5, 0, 0));
    Step();
    EXPECT_EQ(Take(), (Strings{"G:OnTriggerEnd:Post"}));
}

TEST_F(ColliderTest, InstantiatedCopiesCollideOnTheirOwn) {
    auto tpl = SceneObject::CreateTemplate("Crate");
    tpl->AddComponent<BoxCollider>().size = Vector3(2, 2, 2);
    // Without gravity the copies stay on the line of the rays during the step.
    tpl->AddComponent<RigidBody>().useGravity = false;
    SceneObject* a = world->Instantiate(tpl.get(), Vector3(0, 0, 10), Quaternion::identity());
    SceneObject* b = world->Instantiate(tpl.get(), Vector3(0, 0, 20), Quaternion::identity());
    ASSERT_TRUE(a && b);
    Step();
    EXPECT_EQ(physics().colliderCount(), 2);
    EXPECT_EQ(physics().bodyCount(), 2);
    HitAt(Vector3::zero(), Vector3::forward(), 9, "Crate");
    world->DestroyImmediate(a);
    // No step comes between, so the first copy must be gone at once; the second has its near face
    // at 20 - 1 = 19.
    HitAt(Vector3::zero(), Vector3::forward(), 19, "Crate");
}

TEST_F(ColliderTest, IgnorePairsOutliveDisablingButNotTheColliders) {
    SphereCollider& a = Sphere("A", Vector3::zero());
    SphereCollider& b = Sphere("B", Vector3(5, 0, 0));
    physics().IgnoreCollision(a, b);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_TRUE(physics().GetIgnoreCollision(a, b));
    // The pair has no order, so both ways of asking must agree.
    EXPECT_TRUE(physics().GetIgnoreCollision(b, a));
    world->DestroyImmediate(&b.object());
    // A new collider in the place of the destroyed one must not inherit its ignore pair.
    SphereCollider& c = Sphere("C", Vector3(5, 0, 0));
    EXPECT_FALSE(physics().GetIgnoreCollision(a, c));
}

}  // namespace
