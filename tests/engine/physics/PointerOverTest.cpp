// OnPointerOver: each frame, for the behaviours of the object whose collider the main camera's pointer
// ray meets first.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;
using kosmara::testing::PhysicsTest;

namespace {

class Hover : public Behaviour {
    KOSMARA_COMPONENT(Hover, Behaviour)
    int frames = 0;

protected:
    void OnPointerOver() override { ++frames; }
};

class PointerOverTest : public PhysicsTest {
protected:
    PointerOverTest() {
        SceneObject& cam = At("Camera", Vector3::zero());
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
    }
    void PointAt(float x, float y) { world->input().SetMousePosition(Vector2(x, y)); }
    Vector2 Centre() const {
        return Vector2(static_cast<float>(camera->pixelWidth()) / 2,
                       static_cast<float>(camera->pixelHeight()) / 2);
    }
    Camera* camera = nullptr;
};

TEST_F(PointerOverTest, CalledEachFrameWhileThePointerIsOverTheCollider) {
    Hover& crate = Box("Crate", Vector3(0, 0, 10)).object().AddComponent<Hover>();
    Hover& behind = Box("Behind", Vector3(0, 0, 20), Vector3(5, 5, 1)).object().AddComponent<Hover>();
    PointAt(Centre().x, Centre().y);
    Frame();  // starts the behaviours
    Frames(3);
    EXPECT_EQ(crate.frames, 4);
    EXPECT_EQ(behind.frames, 0) << "only the nearest collider";
    PointAt(0, 0);  // the top-left corner: the ray misses both
    Frames(2);
    EXPECT_EQ(crate.frames, 4);
    EXPECT_EQ(behind.frames, 0);
}

TEST_F(PointerOverTest, RespectsTheCamerasReachLayersAndMainTag) {
    Hover& far = Box("Far", Vector3(0, 0, 1500)).object().AddComponent<Hover>();
    PointAt(Centre().x, Centre().y);
    Frames(2);
    EXPECT_EQ(far.frames, 0) << "beyond the far clipping plane";
    camera->farClipPlane = 2000;
    Frames(2);
    EXPECT_EQ(far.frames, 2);
    far.object().SetLayer(kIgnoreRaycastLayer);
    Frames(2);
    EXPECT_EQ(far.frames, 2) << "the ignore-raycast layer";
    far.object().SetLayer(0);
    camera->object().SetTag("Untagged");
    Frames(2);
    EXPECT_EQ(far.frames, 2) << "no main camera";
}

// The ray is cast only while some behaviour has the hook: it must start again for one added later, and
// keep going for the others when one of several goes.
TEST_F(PointerOverTest, BehavioursAddedAndRemovedLaterStillHearIt) {
    Collider& crate = Box("Crate", Vector3(0, 0, 10));
    PointAt(Centre().x, Centre().y);
    Frames(2);
    Hover& first = crate.object().AddComponent<Hover>();
    Hover& second = crate.object().AddComponent<Hover>();
    Frames(2);
    EXPECT_EQ(first.frames, 2);
    EXPECT_EQ(second.frames, 2);
    world->DestroyImmediate(&first);
    Frames(2);
    EXPECT_EQ(second.frames, 4);
    world->DestroyImmediate(&second);
    Frames(2);
    Hover& later = crate.object().AddComponent<Hover>();
    Frames(2);
    EXPECT_EQ(later.frames, 2);
}

}  // namespace
