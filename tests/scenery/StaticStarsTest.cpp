// StaticStars: the cube's tables and facing, removal of misplaced copies, building the sky box on enable,
// the material rebuilt on every enable, the shader variants and the per-frame pose reset.
#include "scenery/StaticStars.h"

#include "SceneryTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSkybox.h"
#include "engine/render/MeshRenderer.h"

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::StaticStars;

namespace {

// Checks a star cube that is drawn from the inside and hangs under a camera while staying at the
// world origin. The first two tests look at the bare mesh from GenCube; the others enable the
// component and inspect the sky box, renderer and material it made. Enabling happens inside
// AddComponent on a live object, so results can be read without running a frame. A test that has
// to set fields beforehand keeps the camera object inactive, fills the fields in and then
// activates it.
class StaticStarsTest : public kosmara::testing::SceneryTest {
protected:
    // A live camera object with a StaticStars, as a scene would hold it.
    StaticStars& StarCamera(const std::string& name = "Main Camera") {
        SceneObject& cam = Make(name);
        // The camera has to come first: a StaticStars that finds none on its object removes itself
        // outside the editor.
        cam.AddComponent<engine::Camera>();
        return cam.AddComponent<StaticStars>();
    }
    // Needs a sky box, so the component must have been enabled once. The renderer is looked up on
    // each call rather than kept.
    static engine::MeshRenderer& RendererOf(StaticStars& s) {
        return *s.customSkybox->GetComponent<engine::MeshRenderer>();
    }
    // Don't hold the result across a disable and enable, since enabling destroys the old material.
    static engine::Material& MaterialOf(StaticStars& s) { return *RendererOf(s).sharedMaterial(); }
};

TEST_F(StaticStarsTest, CubeHasTheTabledCornersNormalsUvAndTriangles) {
    engine::Mesh& m = StaticStars::GenCube(*world, 2);
    // An edge length of 2 puts the corners at -1 and 1.
    const float a = -1, b = 1;
    // The lower four corners come first, then the upper four in the same order, so corner i + 4
    // lies above corner i.
    const Vector3 c[8] = {{a, a, b}, {b, a, b}, {b, a, a}, {a, a, a},
                          {a, b, b}, {b, b, b}, {b, b, a}, {a, b, a}};
    const int faces[6][4] = {{0, 1, 2, 3}, {7, 4, 0, 3}, {4, 5, 1, 0},
                             {6, 7, 3, 2}, {5, 6, 2, 1}, {7, 6, 5, 4}};
    // Normals point into the cube: face 0 uses corners 0 to 3, all at y = -1, and its normal is
    // up.
    const Vector3 normals[6] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}};
    const Vector2 uv[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    // 6 faces times 4 vertices. Corners are not shared between faces, because each face needs its
    // own normal and uv there.
    ASSERT_EQ(m.vertexCount(), 24);
    ASSERT_EQ(m.normals().size(), 24u);
    ASSERT_EQ(m.uv().size(), 24u);
    // 6 faces, 2 triangles each, 3 indices per triangle.
    ASSERT_EQ(m.triangles().size(), 36u);
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < 4; ++i) {
            // For f = 2 and i = 1 this is vertex 9, which must sit at corner faces[2][1] = 5, that
            // is (1, 1, 1).
            const size_t v = static_cast<size_t>(4 * f + i);
            EXPECT_EQ(m.vertices()[v], c[faces[f][i]]) << "face " << f << " vertex " << i;
            EXPECT_EQ(m.normals()[v], normals[f]) << "face " << f;
            EXPECT_EQ(m.uv()[v], uv[i]) << "face " << f << " vertex " << i;
        }
        // Each quad is split along the edge from its vertex 1 to its vertex 3; face 1 gives 4, 5,
        // 7 and 5, 6, 7.
        const std::vector<int32_t> expected = {4 * f, 4 * f + 1, 4 * f + 3, 4 * f + 1, 4 * f + 2, 4 * f + 3};
        const std::vector<int32_t> got(m.triangles().begin() + 6 * f, m.triangles().begin() + 6 * f + 6);
        EXPECT_EQ(got, expected) << "face " << f;
    }
    EXPECT_EQ(m.bounds().center, Vector3::zero());
    EXPECT_EQ(m.bounds().extents, Vector3(1, 1, 1));
}

TEST_F(StaticStarsTest, EveryTriangleShowsItsFrontToAViewerInsideTheCube) {
    // The edge length of the real sky box, whose extents are 10000.
    engine::Mesh& m = StaticStars::GenCube(*world, 20000);
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 p0 = v[static_cast<size_t>(t[i])], p1 = v[static_cast<size_t>(t[i + 1])],
                      p2 = v[static_cast<size_t>(t[i + 2])];
        // The front side is the one from which the vertices run clockwise: Cross(b - a, c - a) points at it.
        const Vector3 front = Vector3::Cross(p1 - p0, p2 - p0).Normalized();
        // The centre is the origin, so the negated centroid points from the triangle to a viewer
        // there.
        const Vector3 towardCentre = (-(p0 + p1 + p2) / 3.0f).Normalized();
        // On a cube a triangle wound the right way gives about 0.90 and one wound the wrong way
        // about -0.90, so 0.5 separates them clearly.
        EXPECT_GT(Vector3::Dot(front, towardCentre), 0.5f) << "triangle " << i / 3;
        // One vertex is enough, since the four vertices of a face share their normal.
        EXPECT_TRUE(Near(front, m.normals()[static_cast<size_t>(t[i])], 1e-5f)) << "triangle " << i / 3;
    }
}

// Copies that are misplaced remove themselves on creation, unless the world is an editor.
TEST_F(StaticStarsTest, MisplacedCopiesRemoveThemselvesOutsideTheEditor) {
    struct Case {
        const char* name;
        int copies;
        bool camera;
        bool editor;
        // Copies left after one frame, and also the number of sky boxes under the camera: two
        // copies in the editor build one each.
        int remaining;
    };
    const Case cases[] = {
        {"one on a camera stays", 1, true, false, 1},
        {"two on a camera both go", 2, true, false, 0},
        {"one without a camera goes", 1, false, false, 0},
        {"two on a camera stay in the editor", 2, true, true, 2},
        {"one without a camera stays in the editor", 1, false, true, 1},
    };
    for (const Case& c : cases) {
        engine::WorldOptions o = kosmara::testing::TestOptions();
        o.editor = c.editor;
        // The editor flag belongs to the world's options, so each case starts a new world, and
        // nothing from the previous one may be used after this.
        ResetWorld(o);
        // The copies are put on a template so that the new object gets all of them together, not
        // one after another.
        SceneObject& tpl = Template("Cam");
        if (c.camera) tpl.AddComponent<engine::Camera>();
        for (int i = 0; i < c.copies; ++i)
            tpl.AddComponent<StaticStars>();
        SceneObject* cam = world->Instantiate(&tpl);
        ASSERT_NE(cam, nullptr);
        // Turns false if the object is destroyed. A misplaced copy may remove itself but not the
        // object that carries it.
        Ref<SceneObject> keep(*cam);
        Frame();
        ASSERT_TRUE(keep) << c.name;
        EXPECT_EQ(static_cast<int>(cam->GetComponents<StaticStars>().size()), c.remaining) << c.name;
        // A copy on its way out builds no sky box that would be left behind.
        EXPECT_EQ(cam->transform().childCount(), c.remaining) << c.name;
        EXPECT_EQ(Errors(), 0) << c.name;
    }
}

TEST_F(StaticStarsTest, FirstEnableBuildsTheSkyBoxUnderTheCameraAtTheOrigin) {
    SceneObject& cam = Make("Main Camera");
    // A layer the sky box would not have by chance, to show that it is taken from the camera.
    cam.SetLayer(20);
    // With the camera moved and turned, a box left at local zero would not be at the world origin.
    cam.transform().SetPositionAndRotation(Vector3(10, 20, 30), Quaternion::Euler(0, 45, 0));
    cam.AddComponent<engine::Camera>();
    // Added before the StaticStars, because enabling that is what switches this one off.
    auto& engineSky = cam.AddComponent<engine::CameraSkybox>();
    StaticStars& stars = cam.AddComponent<StaticStars>();
    ASSERT_TRUE(stars.customSkybox);
    SceneObject& sky = *stars.customSkybox;
    EXPECT_EQ(sky.name(), "CustomSkybox");
    EXPECT_EQ(sky.transform().parent(), &cam.transform());
    EXPECT_TRUE(Near(sky.transform().position(), Vector3::zero()));
    EXPECT_TRUE(sky.transform().rotation().ApproxEqual(Quaternion::identity()));
    EXPECT_EQ(sky.layer(), 20);
    EXPECT_TRUE(sky.activeSelf());
    EXPECT_FALSE(engineSky.enabled());
    auto* holder = sky.GetComponent<engine::MeshHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->mesh(), stars.mesh());
    EXPECT_EQ(stars.mesh()->vertexCount(), 24);
    EXPECT_EQ(stars.mesh()->bounds().extents, Vector3(10000, 10000, 10000));
    engine::MeshRenderer& r = RendererOf(stars);
    EXPECT_EQ(r.shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(r.receiveShadows);
    EXPECT_EQ(r.lightProbeUsage, engine::LightProbeUsage::Off);
    EXPECT_EQ(r.reflectionProbeUsage, engine::ReflectionProbeUsage::Off);
    EXPECT_EQ(world->FindAllByName("CustomSkybox").size(), 1u);
}

TEST_F(StaticStarsTest, DisableThenEnableKeepsTheMeshAndReplacesTheMaterial) {
    StaticStars& stars = StarCamera();
    const Ref<engine::Mesh> mesh = stars.mesh();
    const Ref<engine::MeshHolder> holder = stars.meshHolder();
    // A Ref does not keep the material alive; it turns false once the material is destroyed, which
    // is checked below.
    const Ref<engine::Material> first = RendererOf(stars).sharedMaterial();
    ASSERT_TRUE(first);
    Frame();
    stars.SetEnabled(false);
    EXPECT_TRUE(stars.customSkybox->activeSelf());  // left where it is
    // Changed while disabled, so the new shader shows that the flags are read again on enable.
    stars.hasTintedStars = true;
    stars.SetEnabled(true);
    EXPECT_EQ(stars.mesh(), mesh);
    EXPECT_EQ(stars.meshHolder(), holder);
    // The same mesh is still alive, not a new one built in its place.
    EXPECT_TRUE(mesh);
    EXPECT_FALSE(first);  // destroyed at once
    ASSERT_TRUE(RendererOf(stars).sharedMaterial());
    EXPECT_EQ(MaterialOf(stars).shader()->name, "Nebrix/NX_StaticStars_Tint");
    EXPECT_EQ(world->FindAllByName("CustomSkybox").size(), 1u);
}

TEST_F(StaticStarsTest, TheFlagsPickTheShaderAndWhichValuesAreSent) {
    engine::Texture2D& stars = world->CreateAsset<engine::Texture2D>("Stars", 1024, 1024);
    engine::Texture2D& noise = world->CreateAsset<engine::Texture2D>("Noise", 256, 256);
    struct Case {
        bool tint, noise;
        const char* shader;
    };
    const Case cases[] = {{false, false, "Nebrix/NX_StaticStars"},
                          {true, false, "Nebrix/NX_StaticStars_Tint"},
                          {false, true, "Nebrix/NX_StaticStars_Noise"},
                          {true, true, "Nebrix/NX_StaticStars_Tint_Noise"}};
    for (const Case& c : cases) {
        SceneObject& cam = Make("Cam");
        // On an active object the material would be built inside AddComponent, before the flags
        // and textures below are set.
        cam.SetActive(false);
        cam.AddComponent<engine::Camera>();
        StaticStars& s = cam.AddComponent<StaticStars>();
        s.starsTexture = &stars;
        s.noiseTexture = &noise;
        s.hasTintedStars = c.tint;
        s.hasNoise = c.noise;
        s.starsColor = engine::Color(1, 0, 0, 1);
        s.starsIntensity = 3;
        s.noiseColor = engine::Color(0, 1, 0, 1);
        cam.SetActive(true);
        engine::Material& m = MaterialOf(s);
        ASSERT_TRUE(m.shader()) << c.shader;
        EXPECT_EQ(m.shader()->name, c.shader);
        // The star texture is sent in all four variants, whatever the flags.
        EXPECT_EQ(m.mainTexture().get(), &stars) << c.shader;
        // Values not sent read as the shader's defaults (or nothing).
        EXPECT_EQ(m.GetFloat("_StarsIntensity"), c.tint ? 3.0f : 0.0f) << c.shader;
        // Comparing with the flag tests both directions: the colour must arrive with tint and must
        // not without it.
        EXPECT_EQ(m.GetColor("_StarsColor") == engine::Color(1, 0, 0, 1), c.tint) << c.shader;
        EXPECT_EQ(m.GetTexture("_NoiseTex").get() == &noise, c.noise) << c.shader;
        EXPECT_EQ(m.GetColor("_NoiseColor") == engine::Color(0, 1, 0, 1), c.noise) << c.shader;
    }
}

TEST_F(StaticStarsTest, ASkyBoxSetByTheSceneIsReusedButGetsANewHolderAndRenderer) {
    SceneObject& sky = Make("MySky");
    // Off the origin, so that the position check at the end proves a reset.
    sky.transform().SetPosition(Vector3(5, 5, 5));
    auto& oldHolder = sky.AddComponent<engine::MeshHolder>();
    auto& oldRenderer = sky.AddComponent<engine::MeshRenderer>();
    const Ref<engine::MeshHolder> oldHolderRef(oldHolder);
    const Ref<engine::MeshRenderer> oldRendererRef(oldRenderer);
    SceneObject& cam = Make("Cam");
    // The sky box must be assigned before the first enable, or the component would build its own.
    cam.SetActive(false);
    cam.AddComponent<engine::Camera>();
    StaticStars& s = cam.AddComponent<StaticStars>();
    s.customSkybox = &sky;
    cam.SetActive(true);
    EXPECT_EQ(s.customSkybox.get(), &sky);
    EXPECT_EQ(world->FindAllByName("CustomSkybox").size(), 0u);
    // The old parts are gone as soon as the object is activated, with no frame in between.
    EXPECT_FALSE(oldHolderRef);
    EXPECT_FALSE(oldRendererRef);
    EXPECT_EQ(sky.GetComponents<engine::MeshHolder>().size(), 1u);
    EXPECT_EQ(sky.GetComponents<engine::MeshRenderer>().size(), 1u);
    EXPECT_EQ(sky.transform().parent(), &cam.transform());
    EXPECT_TRUE(Near(sky.transform().position(), Vector3::zero()));
}

TEST_F(StaticStarsTest, TheCubeStaysAtTheOriginUnrotatedWhileTheCameraMovesAndTurns) {
    StaticStars& stars = StarCamera();
    engine::Transform& cam = stars.transform();
    engine::Transform& sky = stars.customSkybox->transform();
    for (int i = 1; i <= 5; ++i) {
        // Moving the parent drags the cube along, and the frame that follows has to put it back.
        // By i = 5 the camera is at (500, -50, 35).
        cam.SetPositionAndRotation(Vector3(100.0f * i, -50.0f, 7.0f * i),
                                   Quaternion::Euler(10.0f * i, 33.0f * i, 5));
        Frame();
        // The tolerance leaves room for float rounding, as the cube's pose is held relative to a
        // camera hundreds of units away.
        EXPECT_TRUE(Near(sky.position(), Vector3::zero(), 1e-2f)) << i;
        EXPECT_TRUE(sky.rotation().ApproxEqual(Quaternion::identity(), 1e-2f)) << i;
    }
    // Disabled, nothing resets it: it moves with the camera as an ordinary child.
    stars.SetEnabled(false);
    // Compared exactly below, since nothing should write the local position any more.
    const Vector3 offset = sky.localPosition();
    cam.SetPosition(cam.position() + Vector3(0, 0, 1000));
    Frame();
    EXPECT_EQ(sky.localPosition(), offset);
    // The camera moved 1000 along z without turning, so the cube is now about that far from the
    // origin.
    EXPECT_FALSE(Near(sky.position(), Vector3::zero(), 1.0f));
}

}  // namespace
