// Ray casts: exact points and normals on each collider kind, scale, triggers, layers, reach, what a
// hit names, colliders moved by their transforms, and every hit along a ray.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsTestSupport.h"

using namespace engine;
using kosmara::testing::PhysicsTest;

namespace {

// Compares axis by axis, so a failure shows which component is off. The bound is inclusive, so a
// tolerance of 0 demands exact equality. Failures don't stop the calling test, and they are
// reported at the lines in here rather than at the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RaycastTest : public PhysicsTest {
protected:
    // Leaves the trigger argument at its default, under which triggers are hit. A test that wants
    // them skipped has to call physics().Raycast itself.
    bool Cast(const Vector3& origin, const Vector3& direction, float reach, RaycastHit& hit,
              uint32_t mask = kDefaultRaycastLayers) {
        return physics().Raycast(origin, direction, reach, hit, mask);
    }
};

TEST_F(RaycastTest, SphereAtFiftyUnits) {
    SphereCollider& s = Sphere("Ball", Vector3(0, 0, 50), 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_FLOAT_EQ(hit.distance, 49.0f);
    // Tolerance 0: along the axis the sphere's near side is at 50 - 1 = 49, which floats hold
    // exactly, so no rounding is excused here.
    ExpectNear(hit.point, Vector3(0, 0, 49), 0);
    ExpectNear(hit.normal, Vector3(0, 0, -1), 0);
    EXPECT_EQ(hit.collider.get(), &s);
    EXPECT_EQ(hit.transform.get(), &s.transform()) << "no body: the collider's own transform";
    EXPECT_FALSE(hit.rigidbody);
    // Off-centre: the normal leans out.
    ASSERT_TRUE(Cast(Vector3(0.6f, 0, 0), Vector3::forward(), 100, hit));
    // At x = 0.6 on a unit sphere the surface lies sqrt(1 - 0.36) = 0.8 in front of the centre, so
    // the hit is at z = 49.2. The normal is the hit point minus the centre, divided by the radius.
    EXPECT_NEAR(hit.point.z, 50 - 0.8f, 1e-4f);
    ExpectNear(hit.normal, Vector3(0.6f, 0, -0.8f));
}

// The cases below fill these fields by position, so reordering them silently changes what each
// case means. Angles are in degrees; point and normal are expected in world space. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct BoxCase {
    const char* name;
    Vector3 position, size, scale, euler;
    Vector3 origin, direction;
    Vector3 point, normal;
};

class BoxFaceTest : public RaycastTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxFaceTest, HitsTheFaceExactly) {
    const BoxCase& c = GetParam();
    BoxCollider& box = Box("Box", c.position, c.size);
    // Scale and rotation are written after the collider exists but before this frame's first
    // query, so the cast below sees them without a step or SyncTransforms.
    box.transform().SetLocalScale(c.scale);
    box.transform().SetEulerAngles(c.euler);
    RaycastHit hit;
    ASSERT_TRUE(Cast(c.origin, c.direction, 1000, hit));
    ExpectNear(hit.point, c.point);
    ExpectNear(hit.normal, c.normal);
    // Distance is measured along the ray in world units, whatever the box's scale.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, c.point), 1e-4f);
}

// Scaled: size 1 times scale 4 gives a half-width of 2, so the face is at x = -2 and its normal
// keeps unit length. Turned: a cube of half-width 1 turned 45 degrees has a face on the line x - z
// = sqrt(2), so at x = 0.3 the ray meets it at z = 0.3 - 1.414 = -1.114.
INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxFaceTest,
    ::testing::Values(
        BoxCase{"Front",
                {0, 0, 10},
                {2, 2, 2},
                {1, 1, 1},
                {},
                {0.5f, 0.5f, 0},
                {0, 0, 1},
                {0.5f, 0.5f, 9},
                {0, 0, -1}},
        BoxCase{
            "Top", {0, 0, 0}, {4, 1, 4}, {1, 1, 1}, {}, {1, 10, -1}, {0, -1, 0}, {1, 0.5f, -1}, {0, 1, 0}},
        BoxCase{"Scaled",
                {0, 0, 0},
                {1, 1, 1},
                {4, 1, 1},
                {},
                {-10, 0.2f, 0},
                {1, 0, 0},
                {-2, 0.2f, 0},
                {-1, 0, 0}},
        BoxCase{"Turned",
                {0, 0, 0},
                {2, 2, 2},
                {1, 1, 1},
                {0, 45, 0},
                {0.3f, 0, -10},
                {0, 0, 1},
                {0.3f, 0, 0.3f - 1.41421356f},
                {0.70710678f, 0, -0.70710678f}}),
    [](const ::testing::TestParamInfo<BoxCase>& i) { return std::string(i.param.name); });

TEST_F(RaycastTest, CapsuleSideAndCap) {
    auto& cap = At("Capsule", Vector3(0, 0, 10)).AddComponent<CapsuleCollider>();
    cap.radius = 1;
    cap.height = 4;  // end-cap centres at y = +-1
    RaycastHit hit;
    // y = 0.5 lies between the cap centres, so this meets the straight side, one radius in front
    // of z = 10. The next cast comes down the axis and meets the top cap at half the height, y =
    // 2.
    ASSERT_TRUE(Cast(Vector3(0, 0.5f, 0), Vector3::forward(), 100, hit));
    ExpectNear(hit.point, Vector3(0, 0.5f, 9));
    ExpectNear(hit.normal, Vector3(0, 0, -1));
    ASSERT_TRUE(Cast(Vector3(0, 10, 10), Vector3::down(), 100, hit));
    ExpectNear(hit.point, Vector3(0, 2, 10));
    ExpectNear(hit.normal, Vector3(0, 1, 0));
    cap.direction = 0;  // along x now, from the next frame's first query
    // The casts above have already used this frame's first query, so the new direction needs
    // another frame to take effect.
    Step();
    ASSERT_TRUE(Cast(Vector3(-10, 0, 10), Vector3::right(), 100, hit));
    // The tip is now half the height from the centre. A capsule still standing along y would be
    // hit at x = -1 instead.
    ExpectNear(hit.point, Vector3(-2, 0, 10));
}

TEST_F(RaycastTest, MeshTriangles) {
    Mesh& quad = world->CreateAsset<Mesh>();
    quad.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    // Both triangles are wound the same way, giving each a normal toward -z, against the ray. The
    // first cast, at (0.25, -0.5), is below the shared diagonal and so lands on the second
    // triangle.
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    auto& mc = At("Wall", Vector3(0, 0, 20)).AddComponent<MeshCollider>();
    mc.sharedMesh = &quad;
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3(0.25f, -0.5f, 0), Vector3::forward(), 100, hit));
    ExpectNear(hit.point, Vector3(0.25f, -0.5f, 20));
    ExpectNear(hit.normal, Vector3(0, 0, -1));
    EXPECT_FALSE(Cast(Vector3(1.5f, 0, 0), Vector3::forward(), 100, hit)) << "beside the quad";
    // The half-width becomes 2, so the ray at x = 1.5 that just missed now meets the quad.
    mc.transform().SetLocalScale(Vector3(2, 2, 2));
    Step();
    EXPECT_TRUE(Cast(Vector3(1.5f, 0, 0), Vector3::forward(), 100, hit)) << "scaled with its object";
    // Edited mesh data is picked up at the next step.
    quad.SetVertices({{-1, -1, 5}, {-1, 1, 5}, {1, 1, 5}, {1, -1, 5}});
    Step();
    ASSERT_TRUE(Cast(Vector3(0.25f, -0.5f, 0), Vector3::forward(), 100, hit));
    // The vertices' local z of 5 is doubled by the scale and added to the object's 20.
    ExpectNear(hit.point, Vector3(0.25f, -0.5f, 30));
}

TEST_F(RaycastTest, NearestWinsAndTriggersCount) {
    Box("Solid", Vector3(0, 0, 20));
    SphereCollider& zone = Sphere("Zone", Vector3(0, 0, 10), 2);
    zone.isTrigger = true;
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "Zone");
    // The zone's near side is at 10 - 2 = 8, ahead of the solid box's face at 19.5, which is found
    // only once triggers are ignored.
    EXPECT_FLOAT_EQ(hit.distance, 8.0f);
    ASSERT_TRUE(physics().Raycast(Vector3::zero(), Vector3::forward(), 100, hit, kDefaultRaycastLayers,
                                  TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider->object().name(), "Solid");
    EXPECT_FLOAT_EQ(hit.distance, 19.5f);
}

TEST_F(RaycastTest, RaycastIgnoringPassesThroughWhatItIsToldToInOneQuery) {
    // A hundred parts in a row, then the target, then one more part behind it.
    for (int i = 0; i < 100; ++i)
        Sphere("Part", Vector3(0, 0, 2.0f + i), 0.4f);
    Box("Target", Vector3(0, 0, 150));
    Sphere("Part", Vector3(0, 0, 170), 1);
    Box("Hidden", Vector3(0, 0, 160)).object().SetLayer(kIgnoreRaycastLayer);
    int asked = 0;
    // Returning true lets the ray pass through that collider. The counter shows how often the
    // query asks.
    auto parts = [&asked](const Collider& c) {
        ++asked;
        return c.object().name() == "Part";
    };
    RaycastHit hit;
    ASSERT_TRUE(physics().RaycastIgnoring(Vector3::zero(), Vector3::forward(), 1000, hit, parts));
    EXPECT_EQ(hit.collider->object().name(), "Target");
    EXPECT_FLOAT_EQ(hit.distance, 149.5f);
    // Only a lower bound, because the part behind the target may or may not be asked about,
    // depending on the order in which the query visits colliders.
    EXPECT_GE(asked, 101) << "each part the ray meets, and the target";
    // A reach of 140 ends after the last of the hundred parts, centred at z = 101, but before the
    // target's face at 149.5.
    EXPECT_FALSE(physics().RaycastIgnoring(Vector3::zero(), Vector3::forward(), 140, hit, parts)) << "reach";
    // Everything passed through: nothing is hit, and the masked box is never asked about.
    asked = 0;
    auto all = [&asked](const Collider&) {
        ++asked;
        return true;
    };
    EXPECT_FALSE(physics().RaycastIgnoring(Vector3::zero(), Vector3::forward(), 1000, hit, all));
    // With nothing to stop the ray the count is exact: 100 parts in the row, the target and the
    // part behind it. The layer mask must therefore be applied before the callback, and no
    // collider asked about twice.
    EXPECT_EQ(asked, 102);
}

TEST_F(RaycastTest, LayerMasks) {
    BoxCollider& near = Box("Near", Vector3(0, 0, 5));
    Box("Far", Vector3(0, 0, 15)).object().SetLayer(5);
    near.object().SetLayer(kIgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "Far") << "layer 2 is left out by default";
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit, kAllLayers));
    EXPECT_EQ(hit.collider->object().name(), "Near");
    // With bit 5 cleared, both boxes are masked out: one is on layer 5, the other on the layer
    // that the default mask already omits.
    EXPECT_FALSE(Cast(Vector3::zero(), Vector3::forward(), 100, hit, kDefaultRaycastLayers & ~(1u << 5)));
    EXPECT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit, 1u << 5));
}

TEST_F(RaycastTest, ReachJustShortAndJustPast) {
    Sphere("Ball", Vector3(0, 0, 50), 1.0f);
    RaycastHit hit;
    // The ball's near side is at 49, so these two reaches lie a thousandth to either side of it.
    EXPECT_FALSE(Cast(Vector3::zero(), Vector3::forward(), 48.999f, hit));
    EXPECT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 49.001f, hit));
    // Infinity is a valid reach. Infinity times a zero direction component is NaN, so an end point
    // must not be computed naively from it.
    EXPECT_TRUE(Cast(Vector3::zero(), Vector3::forward(), Mathf::Infinity, hit));
    EXPECT_FALSE(Cast(Vector3::zero(), Vector3::back(), Mathf::Infinity, hit)) << "behind the origin";
    EXPECT_FALSE(Cast(Vector3::zero(), Vector3::zero(), 100, hit)) << "no direction";
    EXPECT_TRUE(physics().Raycast(Vector3::zero(), Vector3(0, 0, 7), 60)) << "direction need not be unit";
}

TEST_F(RaycastTest, RayStartingInsideAColliderPassesOut) {
    Sphere("Around", Vector3::zero(), 5);
    Box("Ahead", Vector3(0, 0, 20));
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    // The sphere's inner surface at z = 5 is nearer than the box, so a cast that reported exits
    // would name Around here.
    EXPECT_EQ(hit.collider->object().name(), "Ahead");
}

TEST_F(RaycastTest, HitNamesTheBodyOfAChildCollider) {
    SceneObject& ship = At("Ship", Vector3(0, 0, 30));
    RigidBody& rb = Floating(ship);
    // The position is in world space even with a parent: the wing sits at z = 30, not 60, as the
    // hit at 29.5 confirms.
    SceneObject& wing = At("Wing", Vector3(3, 0, 30), &ship);
    BoxCollider& wingBox = wing.AddComponent<BoxCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3(3, 0, 0), Vector3::forward(), 100, hit));
    EXPECT_EQ(hit.collider.get(), &wingBox);
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    // With a body, the hit's transform is the body's, not that of the child which owns the
    // collider. Use hit.collider to find the part.
    EXPECT_EQ(hit.transform.get(), &ship.transform());
    EXPECT_EQ(wingBox.attachedRigidbody(), &rb);
    ExpectNear(hit.point, Vector3(3, 0, 29.5f));
    // The body moves: the part goes with it.
    rb.SetVelocity(Vector3(0, 0, 50));
    Step();
    ASSERT_TRUE(Cast(Vector3(3, 0, 0), Vector3::forward(), 100, hit));
    // One step of 0.02 s at 50 units per second moves the body by 1, taking the wing's face from
    // 29.5 to 30.5.
    ExpectNear(hit.point, Vector3(3, 0, 30.5f));
}

TEST_F(RaycastTest, StaticColliderMovedByItsTransformIsHitAtItsNewPlace) {
    BoxCollider& box = Box("Door", Vector3(0, 0, 10));
    RaycastHit hit;
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    box.transform().SetPosition(Vector3(0, 0, 30));
    Step();
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_FLOAT_EQ(hit.distance, 29.5f);
    // Moved between frames with no step in between: the next frame's first query sees it.
    box.transform().SetPosition(Vector3(0, 0, 40));
    // Far shorter than the 0.02 s physics step, so this begins a new frame without simulating.
    world->RunFrame(0.001f);
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_FLOAT_EQ(hit.distance, 39.5f);
    // Within a frame, SyncTransforms takes it over at once.
    box.transform().SetPosition(Vector3(0, 0, 60));
    // The cast just above was this frame's first query, so without this call the move would go
    // unseen until the next frame.
    physics().SyncTransforms();
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_FLOAT_EQ(hit.distance, 59.5f);
    box.size = Vector3(1, 1, 3);  // fields too
    physics().SyncTransforms();
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    // The new depth of 3 puts the near face 1.5 in front of the centre: 60 - 1.5 = 58.5.
    EXPECT_FLOAT_EQ(hit.distance, 58.5f);
}

// A body moved by game code gets its broadphase box refreshed lazily (by the next query, or by the step);
// a query right after the move must still find it where it went, well outside its old box.
TEST_F(RaycastTest, AQueryRightAfterABodyMovesFindsItAtItsNewPlace) {
    // The origin, direction and distance describe the cast made after the move; the cast before it
    // is the same for each case.
    struct MoveCase {
        const char* name;
        bool kinematic;
        std::function<void(RigidBody&)> move;
        Vector3 origin, direction;
        float distance;
    };
    const Vector3 away(0, 50, 10);
    // Moved boxes end up centred at z = 10 and y = 50, so the ray from z = 0 travels 9.5. Turned
    // boxes span only x = -0.5 to 0.5, so the ray from x = -20 travels 19.5. Its z of 14 is
    // outside the unturned box, which ends at 10.5.
    const MoveCase cases[] = {
        {"SetPosition",
         false,
         [&](RigidBody& rb) { rb.SetPosition(away); },
         {0, 50, 0},
         Vector3::forward(),
         9.5f},
        {"MovePosition",
         false,
         [&](RigidBody& rb) { rb.MovePosition(away); },
         {0, 50, 0},
         Vector3::forward(),
         9.5f},
        {"kinematic SetPosition",
         true,
         [&](RigidBody& rb) { rb.SetPosition(away); },
         {0, 50, 0},
         Vector3::forward(),
         9.5f},
        // Turned a quarter about y, the long box reaches z = 14.5, far past its old box.
        {"SetRotation",
         false,
         [](RigidBody& rb) { rb.SetRotation(Quaternion::Euler(0, 90, 0)); },
         {-20, 0, 14},
         Vector3::right(),
         19.5f},
        {"MoveRotation",
         false,
         [](RigidBody& rb) { rb.MoveRotation(Quaternion::Euler(0, 90, 0)); },
         {-20, 0, 14},
         Vector3::right(),
         19.5f},
        {"transform written, then SyncTransforms",
         false,
         [&](RigidBody& rb) {
             rb.transform().SetPosition(away);
             rb.world().physics().SyncTransforms();
         },
         {0, 50, 0},
         Vector3::forward(),
         9.5f},
        {"moved, put to sleep, a step",
         false,
         [&](RigidBody& rb) {
             rb.SetPosition(away);
             // Sleeping after the move is the hard case: the step refreshes awake bodies only, so
             // the pending move must not be lost.
             rb.Sleep();
             rb.world().RunFrame(kStep);
         },
         {0, 50, 0},
         Vector3::forward(),
         9.5f},
    };
    for (const MoveCase& c : cases) {
        BoxCollider& box = Box(c.name, Vector3(0, 0, 10), Vector3(9, 1, 1));
        RigidBody& rb = Floating(box.object());
        rb.isKinematic = c.kinematic;
        Step();
        RaycastHit hit;
        // Confirms the starting place and uses up this frame's first query, so the second cast
        // can't succeed just because a new frame began.
        ASSERT_TRUE(Cast(Vector3(3, 0, 0), Vector3::forward(), 100, hit)) << c.name;
        c.move(rb);
        ASSERT_TRUE(Cast(c.origin, c.direction, 100, hit)) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_EQ(hit.collider.get(), &box) << c.name;
        // Destroy takes effect at the end of the frame, so the step is needed to clear this box
        // before the next case puts its own in the same place.
        world->Destroy(&box.object());
        Step();
    }
}

TEST_F(RaycastTest, DisabledAndDestroyedCollidersAreNotHit) {
    BoxCollider& a = Box("A", Vector3(0, 0, 5));
    BoxCollider& b = Box("B", Vector3(0, 0, 10));
    Box("C", Vector3(0, 0, 15));
    RaycastHit hit;
    a.SetEnabled(false);
    // Disabling takes effect at once, with no step, and so does enabling again further down.
    // Destroy, in contrast, needs the frame to finish.
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "B");
    world->Destroy(&b.object());
    Step();
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "C");
    a.SetEnabled(true);
    ASSERT_TRUE(Cast(Vector3::zero(), Vector3::forward(), 100, hit));
    EXPECT_EQ(hit.collider->object().name(), "A");
}

TEST_F(RaycastTest, RaycastAllIsNearestFirst) {
    // Created out of order along the ray, so creation order can't pass for sorting by distance.
    Box("Third", Vector3(0, 0, 30));
    Box("First", Vector3(0, 0, 10));
    Sphere("Second", Vector3(0, 0, 20));
    std::vector<RaycastHit> hits = physics().RaycastAll(Vector3::zero(), Vector3::forward());
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->object().name(), "First");
    EXPECT_EQ(hits[1].collider->object().name(), "Second");
    EXPECT_EQ(hits[2].collider->object().name(), "Third");
    EXPECT_FLOAT_EQ(hits[2].distance, 29.5f);
    RaycastHit hit;
    // Takes an end point instead of a direction and reach. The first box's face is at 9.5, so a
    // line to z = 12 meets it and one to z = 9 stops short.
    EXPECT_TRUE(physics().Linecast(Vector3::zero(), Vector3(0, 0, 12), hit));
    EXPECT_FALSE(physics().Linecast(Vector3::zero(), Vector3(0, 0, 9), hit));
}

}  // namespace
