// Main-camera selection, screen and world conversions, and OnPreCull on camera objects.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Exercises the camera inside a test world: which camera counts as main, how pixels map to rays
// and world points and back, how aspect tracks the screen, and when OnPreCull is delivered.
// MakeCamera puts a camera on a new object, tagged or not, and the tests then change it through
// its transform, fields or tag. Expected pixel values rest on a 1920 x 1080 screen unless a test
// replaces the screen first. The callback tests share one static log that outlives a single test,
// so each clears it before stepping a frame.
class CameraTest : public kosmara::testing::TestWorld {
protected:
    Camera& MakeCamera(const std::string& name, bool tagged) {
        SceneObject& o = Make(name);
        if (tagged) o.SetTag("MainCamera");
        return o.AddComponent<Camera>();
    }
};

constexpr float kEps = 1e-4f;

// Compares axis by axis, so a failure shows which component is off; the points themselves may lie
// up to about 1.7 times eps apart.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, DefaultsMatchThePlatform) {
    Camera& c = MakeCamera("Cam", false);
    EXPECT_EQ(c.fieldOfView, 60.0f);
    EXPECT_EQ(c.nearClipPlane, 0.3f);
    EXPECT_EQ(c.farClipPlane, 1000.0f);
    EXPECT_EQ(c.cullingMask, -1);
    EXPECT_EQ(c.clearFlags, CameraClearFlags::Skybox);
    EXPECT_FLOAT_EQ(c.aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(*world), nullptr);
    Camera& untagged = MakeCamera("Untagged", false);
    EXPECT_EQ(Camera::main(*world), nullptr);
    Camera& first = MakeCamera("First", true);
    Camera& second = MakeCamera("Second", true);
    EXPECT_EQ(Camera::main(*world), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(*world), &second);
    first.SetEnabled(true);  // back in creation order, ahead of the second
    EXPECT_EQ(Camera::main(*world), &first);

    // Deactivating the object must rule its camera out just as disabling the component did, though
    // the component itself stays enabled.
    first.object().SetActive(false);
    EXPECT_EQ(Camera::main(*world), &second);
    // No candidate is left now: the first is inactive, the second has lost its tag and the third
    // never had one.
    second.object().SetTag("Untagged");
    EXPECT_EQ(Camera::main(*world), nullptr);
    untagged.object().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(*world), &untagged);

    // Destruction has to show in the very next query, with no frame stepped in between.
    world->DestroyImmediate(&untagged.object());
    EXPECT_EQ(Camera::main(*world), nullptr);
}

TEST_F(CameraTest, TemplateCamerasAreNotCameras) {
    auto t = SceneObject::CreateTemplate("Cam");
    t->SetTag("MainCamera");
    t->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(*world), nullptr);
    // The copy is not tagged here, so finding it as main also proves that Instantiate carries the
    // tag over from the template.
    SceneObject* copy = world->Instantiate(t.get());
    EXPECT_EQ(Camera::main(*world), copy->GetComponent<Camera>());
}

TEST_F(CameraTest, RayThroughTheScreenCentreRunsAlongTheCameraForward) {
    Camera& c = MakeCamera("Cam", true);
    c.transform().SetPosition({1, 2, 3});
    c.transform().SetRotation(Quaternion::Euler(20, 40, 0));
    const Ray r = c.ScreenPointToRay(Vector2(960, 540));
    ExpectNear(r.direction, c.transform().forward());
    // The ray starts on the near plane, not at the camera: at the screen centre that is
    // nearClipPlane, 0.3, along forward.
    ExpectNear(r.origin, Vector3(1, 2, 3) + c.transform().forward() * 0.3f);
    EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, RaysThroughScreenEdgesSpanTheFieldOfView) {
    Camera& c = MakeCamera("Cam", true);
    // The default field of view of 60 degrees is vertical, so half of it gives the top edge: tan
    // 30 is about 0.577. The side edges scale that by the aspect, 0.577 x 1.778, or about 1.026.
    const float halfTan = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1920.0f / 1080.0f;
    struct Case {
        Vector2 screen;
        Vector3 direction;  // unnormalised, camera at the origin looking along +z
    };
    // Screen y runs down from the top-left, so the top edge looks up.
    const Case cases[] = {
        {{960, 0}, {0, halfTan, 1}},
        {{960, 1080}, {0, -halfTan, 1}},
        {{0, 540}, {-halfTan * aspect, 0, 1}},
        {{1920, 540}, {halfTan * aspect, 0, 1}},
        {{1920, 0}, {halfTan * aspect, halfTan, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "," << k.screen.y);
        ExpectNear(c.ScreenPointToRay(k.screen).direction, k.direction.Normalized());
    }
}

TEST_F(CameraTest, WorldToScreenPointInvertsScreenPointToRay) {
    Camera& c = MakeCamera("Cam", true);
    c.transform().SetPositionAndRotation({5, -3, 10}, Quaternion::Euler(-15, 200, 10));
    const Vector2 pixels[] = {{0, 0}, {960, 540}, {100, 900}, {1919, 1}, {1500, 300}};
    for (const Vector2& px : pixels) {
        const Ray r = c.ScreenPointToRay(px);
        // 42 is measured along the ray from its origin, not as depth from the camera. At the
        // centre pixel the depth comes to 0.3 + 42 = 42.3; towards the corners the slanted ray
        // gives less.
        const Vector3 p = r.GetPoint(42.0f);
        const Vector3 s = c.WorldToScreenPoint(p);
        // The tolerance is in pixels here, while the check of the world point below is in world
        // units.
        EXPECT_NEAR(s.x, px.x, 2e-2f);
        EXPECT_NEAR(s.y, px.y, 2e-2f);
        // z is the depth along the camera's forward axis.
        EXPECT_NEAR(s.z, Vector3::Dot(p - c.transform().position(), c.transform().forward()), 1e-3f);
        // s holds both the pixel and the depth, which is all that is needed to get back to the one
        // point on the ray.
        ExpectNear(c.ScreenToWorldPoint(s), p, 2e-3f);
    }
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
    Camera& c = MakeCamera("Cam", true);
    // Only the sign of the depth is checked for a point behind; its x and y are left open.
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
    const Vector3 ahead = c.WorldToScreenPoint({0, 0, 5});
    EXPECT_FLOAT_EQ(ahead.z, 5.0f);
    EXPECT_FLOAT_EQ(ahead.x, 960.0f);
    EXPECT_FLOAT_EQ(ahead.y, 540.0f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera& c = MakeCamera("Cam", true);
    // The camera is not touched, so the new aspect shows that it reads the world's screen when
    // asked instead of keeping the value from its creation.
    world->screen() = Screen{800, 600};
    EXPECT_FLOAT_EQ(c.aspect(), 800.0f / 600.0f);
    EXPECT_EQ(c.pixelWidth(), 800);
    c.SetAspect(2.0f);
    EXPECT_FLOAT_EQ(c.aspect(), 2.0f);
    c.ResetAspect();
    EXPECT_FLOAT_EQ(c.aspect(), 800.0f / 600.0f);
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
    Camera& c = MakeCamera("Cam", true);
    c.orthographic = true;
    c.orthographicSize = 5.0f;
    // orthographicSize is half the visible height: the top pixel lies 5 above the axis, out of 10
    // in all. The pixel moves the ray's origin and leaves its direction alone.
    const Ray top = c.ScreenPointToRay(Vector2(960, 0));
    ExpectNear(top.direction, Vector3::forward());
    ExpectNear(top.origin, {0, 5, 0.3f});
}

// Records OnPreCull and OnGui into one shared list.
class PreCullProbe : public Behaviour {
    KOSMARA_COMPONENT(PreCullProbe, Behaviour)
    static std::vector<std::string>& Log() {
        // One list for all probes, so that the order of calls across different objects can be
        // compared.
        static std::vector<std::string> log;
        return log;
    }
    std::string label;

protected:
    void OnPreCull() override { Log().push_back(label + ":PreCull"); }
    // The GUI runs several passes a frame; one entry per frame is enough here.
    void OnGui() override {
        if (world().time().frameCount() == lastGuiFrame) return;
        lastGuiFrame = world().time().frameCount();
        Log().push_back(label + ":Gui");
    }

public:
    // Starts at 0, so a GUI pass in a frame counted 0 would leave no entry.
    uint64_t lastGuiFrame = 0;
};

TEST_F(CameraTest, OnPreCullRunsOnEnabledCameraObjectsByDepthBeforeTheGui) {
    PreCullProbe::Log().clear();
    // The label names both the object and its log entries; depth is ignored when no camera is
    // added.
    auto probe = [&](const std::string& label, float depth, bool withCamera) -> SceneObject& {
        SceneObject& o = Make(label);
        if (withCamera) o.AddComponent<Camera>().depth = depth;
        o.AddComponent<PreCullProbe>().label = label;
        return o;
    };
    probe("Front", 5, true);
    probe("Back", -1, true);
    probe("NoCamera", 0, false);
    SceneObject& off = probe("Off", 0, true);
    off.GetComponent<Camera>()->SetEnabled(false);
    Frame();
    // Pre-cull goes by rising depth, -1 before 5, against the order of creation; the GUI entries
    // follow creation order. "Off" gets no pre-cull because its camera is disabled, but its object
    // is active, so its GUI still runs.
    EXPECT_EQ(PreCullProbe::Log(), (std::vector<std::string>{"Back:PreCull", "Front:PreCull", "Front:Gui",
                                                             "Back:Gui", "NoCamera:Gui", "Off:Gui"}));
}

// Destroys its victim from inside OnPreCull, while the cameras of the same frame are still being
// gone through.
class Destroyer : public Behaviour {
    KOSMARA_COMPONENT(Destroyer, Behaviour)
    Ref<SceneObject> victim;

protected:
    void OnPreCull() override { world().DestroyImmediate(victim.get()); }
};

TEST_F(CameraTest, CameraDestroyedDuringPreCullIsSkipped) {
    PreCullProbe::Log().clear();
    // A has to go first for the test to mean anything: both cameras keep the default depth, and A
    // is made before B.
    SceneObject& a = Make("A");
    a.AddComponent<Camera>();
    SceneObject& b = Make("B");
    b.AddComponent<Camera>();
    b.AddComponent<PreCullProbe>().label = "B";
    // A's pre-cull destroys B's object at once.
    a.AddComponent<Destroyer>().victim = Ref<SceneObject>(b);
    Frame();
    // B's probe would log its pre-cull and its GUI alike, so an empty list shows that neither
    // reached the destroyed object.
    EXPECT_TRUE(PreCullProbe::Log().empty());
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
