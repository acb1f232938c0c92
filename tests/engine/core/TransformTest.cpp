// Transform hierarchies: world and local poses, Rotate and Translate in both spaces, point mapping.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public kosmara::testing::TestWorld {};

TEST_F(TransformTest, ChildPoseComposesParentRotationScaleAndPosition) {
    Transform& p = Make("P").transform();
    Transform& c = Make("C", &p.object()).transform();
    p.SetLocalPosition({1, 0, 0});
    p.SetLocalRotation(Quaternion::Euler(0, 90, 0));  // +z turns to +x
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.position(), {3, 0, 0});
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(p.TransformPoint({0, 0, 1}), {3, 0, 0});
    ExpectNear(p.InverseTransformPoint({3, 0, 0}), {0, 0, 1});
    ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});  // no scale
    ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});     // with scale
    c.SetPosition({1, 4, 0});
    ExpectNear(c.localPosition(), {0, 2, 0});
    ExpectNear(c.lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    Transform& t = Make().transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.Rotate({90, 0, 0}, Space::Self);  // pitch down about its own x (which now points to -z)
    ExpectNear(t.forward(), {0, -1, 0});
    Transform& w = Make().transform();
    w.SetRotation(Quaternion::Euler(0, 90, 0));
    w.Rotate({90, 0, 0}, Space::World);  // about world x: forward (+x) stays
    ExpectNear(w.forward(), {1, 0, 0});
}

TEST_F(TransformTest, TranslateSelfUsesRotationButNotScale) {
    Transform& t = Make().transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));
    t.SetLocalScale({5, 5, 5});
    t.Translate({0, 0, 2});
    ExpectNear(t.position(), {2, 0, 0});
    t.Translate({0, 0, 2}, Space::World);
    ExpectNear(t.position(), {2, 0, 2});
}

TEST_F(TransformTest, LookAtAndFindByPath) {
    Transform& a = Make("A").transform();
    Transform& b = Make("B", &a.object()).transform();
    Make("C", &b.object());
    a.LookAt(Vector3{0, 0, -10});
    ExpectNear(a.forward(), {0, 0, -1});
    ASSERT_NE(a.Find("B/C"), nullptr);
    EXPECT_EQ(a.Find("B/C")->object().name(), "C");
    EXPECT_EQ(a.Find("B/X"), nullptr);
    EXPECT_EQ(a.GetChild(0), &b);
    EXPECT_EQ(a.GetChild(1), nullptr);
}

// Find answers through the world's name index; what it returns must stay what a scan of the children
// in order would return.
TEST_F(TransformTest, FindByNameKeepsChildOrderInactiveChildrenAndRenames) {
    SceneObject& r = Make("R");
    SceneObject& other = Make("Other");
    Make("A", &other);  // the same name under another parent
    SceneObject& a = Make("A", &r);
    SceneObject& deep = Make("Deep", &a);
    EXPECT_EQ(r.transform().Find("A"), &a.transform());
    EXPECT_EQ(world->Find("R/A/Deep"), &deep);

    // Two children with one name: the first in child order, not in creation order.
    SceneObject& first = Make("Dup", &r);
    SceneObject& second = Make("Dup", &r);
    first.transform().SetParent(nullptr);
    first.transform().SetParent(&r.transform());
    EXPECT_EQ(r.transform().Find("Dup"), &second.transform());

    // A name far more common than the parent's children.
    for (int i = 0; i < 5; ++i)
        Make("Common", &other);
    SceneObject& common = Make("Common", &r);
    EXPECT_EQ(r.transform().Find("Common"), &common.transform());

    // Inactive children count; a rename moves the child to its new name.
    a.SetActive(false);
    EXPECT_EQ(r.transform().Find("A/Deep"), &deep.transform());
    a.SetName("B");
    EXPECT_EQ(r.transform().Find("A"), nullptr);
    EXPECT_EQ(r.transform().Find("B/Deep"), &deep.transform());
    EXPECT_EQ(r.transform().Find("Nobody"), nullptr);

    // A template has no world and no index.
    auto t = SceneObject::CreateTemplate("T");
    SceneObject& tc = SceneObject::CreateChild(*t, "C");
    SceneObject::CreateChild(*t, "C");
    EXPECT_EQ(t->transform().Find("C"), &tc.transform());
}

}  // namespace
