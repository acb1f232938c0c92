// The renderer against reference images: small fixed scenes drawn headless and compared within a
// tolerance, so a wrong matrix, winding, depth or blend state shows. Set KOSMARA_UPDATE_REFERENCES=1
// to write the references anew (and look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/data/Mesh.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSkybox.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiText.h"
#include "support/GuiProbe.h"
#include "support/TestWorld.h"
#include "viewer/Viewer.h"

using namespace engine;
using kosmara::testing::GuiProbe;
using kosmara::viewer::Image;
using kosmara::viewer::Viewer;

namespace {

// Checks drawing at two levels: in process, and through the built program. The fixture's tests
// build a scene in the test world, and Draw() runs one frame, renders it headless and reads the
// pixels back. They then check single pixels for the property in question, and some also compare
// the whole picture with a stored one. The command tests start the binary through a shell with a
// temporary directory of their own and judge it by its exit code and the PNG files it leaves.
constexpr int kWidth = 160, kHeight = 120;

// Built from the path this source had when compiled, so references are read from and written to
// the source tree, which must still be there when the tests run.
std::filesystem::path ReferenceDir() {
    return std::filesystem::path(__FILE__).parent_path() / "references";
}

class ViewerTest : public kosmara::testing::TestWorld {
protected:
    // Runs after the base constructor has made the world. A fatal failure here keeps the test body
    // from running, so tests may use `viewer` without a check.
    void SetUp() override {
        std::string error;
        viewer = Viewer::CreateHeadless(KOSMARA_CONTENT_DIR, kWidth, kHeight, error);
        ASSERT_TRUE(viewer) << error;
        // The world's screen has to match the viewer's image, since the GUI test expects its label
        // at pixels worked out for this size.
        world->screen().width = kWidth;
        world->screen().height = kHeight;
    }

    Camera& MakeCamera(const Vector3& position, const Vector3& euler = Vector3::zero()) {
        SceneObject& o = Make("Main Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }

    Material& MakeMaterial(const std::string& shader, const Color& colour) {
        Material& m = world->CreateAsset<Material>(Shader::Find(*world, shader));
        m.SetColor(colour);
        return m;
    }

    SceneObject& MakeShape(const std::string& name, PrimitiveType shape, Material& material) {
        SceneObject& o = Make(name);
        // The mesh is a new asset made from the primitive, so a test that changes it leaves the
        // primitive alone.
        o.AddComponent<MeshHolder>().sharedMesh =
            Ref<Mesh>(world->CreateAsset<Mesh>(*Mesh::Primitive(shape)));
        o.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(material));
        return o;
    }

    // The world moves on by 1/60 s before the drawing, so each call shows a later moment than the
    // one before. The pixels are read last because they are those of the latest Draw.
    Image Draw() {
        Frame();
        viewer->Draw(*world);
        Image image;
        viewer->ReadPixels(image);
        return image;
    }

    // Compares with references/<name>.png, or writes it when asked to.
    void ExpectLooksLike(const Image& image, const std::string& name) {
        const std::string path = (ReferenceDir() / (name + ".png")).string();
        std::string error;
        // Only the first character counts, so "0" still compares. When writing, the test passes
        // without any comparison.
        if (const char* update = std::getenv("KOSMARA_UPDATE_REFERENCES"); update && *update == '1') {
            ASSERT_TRUE(image.SavePng(path, error)) << error;
            return;
        }
        Image reference;
        // A missing reference fails the test; it isn't created silently.
        ASSERT_TRUE(Image::LoadPng(path, reference, error)) << error;
        const auto d = kosmara::viewer::Compare(image, reference);
        // Two limits, because each misses something: a fault in a small area hardly moves the
        // mean, and a slight shift of the whole picture may stay small at each pixel.
        EXPECT_LT(d.meanAbsolute, 2.0) << name;
        EXPECT_LT(d.differingShare, 0.01) << name;
        // These limits must stay equal to the two above, or a failure leaves no picture to look
        // at. An error in saving is dropped, as the test has failed already.
        if (d.meanAbsolute >= 2.0 || d.differingShare >= 0.01) {
            std::string ignored;
            image.SavePng((std::filesystem::temp_directory_path() / (name + "-actual.png")).string(),
                          ignored);
        }
    }

    // Plain mean of red, green and blue, from 0 to 255; alpha is left out. Orange (255, 160, 40)
    // gives about 152. The point must lie inside the image.
    static double Brightness(const Image& image, int x, int y) {
        const uint8_t* p = image.at(x, y);
        return (p[0] + p[1] + p[2]) / 3.0;
    }

    // A member of the derived class, so it is destroyed before the base destructor ends the world
    // it has drawn.
    std::unique_ptr<Viewer> viewer;
};

TEST_F(ViewerTest, ALitCubeShowsItsFrontFacesInFrontOfTheBackground) {
    Camera& camera = MakeCamera({0, 0, -3});
    camera.clearFlags = CameraClearFlags::SolidColor;
    // Blue 0.2 is 51 of 255, the value the corner pixel is checked for.
    camera.backgroundColor = Color(0.1f, 0.1f, 0.2f, 1);
    SceneObject& sun = Make("Sun");
    sun.transform().SetEulerAngles({40, 30, 0});
    sun.AddComponent<Light>().lightType = LightType::Directional;
    SceneObject& cube =
        MakeShape("Cube", PrimitiveType::Cube, MakeMaterial("Standard", Color(0.9f, 0.3f, 0.2f, 1)));
    cube.transform().SetEulerAngles({25, 40, 0});
    // A sphere behind the cube: depth must hide the part of it that the cube covers.
    SceneObject& sphere =
        MakeShape("Sphere", PrimitiveType::Sphere, MakeMaterial("Standard", Color(0.2f, 0.8f, 0.3f, 1)));
    sphere.transform().SetPosition({0.6f, 0.2f, 2});
    sphere.transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    const Image image = Draw();
    // The cube's centre is lit and reddish; the corner is background.
    const uint8_t* centre = image.at(kWidth / 2, kHeight / 2);
    // The cube is mostly red and the sphere behind it mostly green, so green showing through at
    // the centre would close this gap.
    EXPECT_GT(centre[0], centre[1] + 40);
    const uint8_t* corner = image.at(2, 2);
    EXPECT_NEAR(corner[2], 51, 2);
    // An ASSERT inside the helper only leaves the helper; this wrapper makes it end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "lit_cube"));
}

// A frame whose lowest camera clears only depth (the backdrop camera of a scene that is just being
// reloaded) starts from black, not from whatever the viewer drew last: a frame never depends on how
// often frames were drawn before it.
TEST_F(ViewerTest, AFrameWithoutAClearingCameraStartsFromBlackNotFromTheLastFrame) {
    Camera& camera = MakeCamera({0, 0, -3});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0.9f, 0.1f, 0.1f, 1);
    const Image red = Draw();
    // Proves that the first frame really left red behind; otherwise the black found later would
    // mean nothing.
    ASSERT_GT(red.at(2, 2)[0], 200);
    // The scene holds nothing to draw, so any brightness in the next image is left over. The old
    // red would give about 94, far above the limit of 5.
    camera.clearFlags = CameraClearFlags::Depth;
    const Image next = Draw();
    EXPECT_LT(Brightness(next, 2, 2), 5);
    EXPECT_LT(Brightness(next, kWidth / 2, kHeight / 2), 5);
}

TEST_F(ViewerTest, ALightFadedBelowZeroDoesNotDarkenTheScene) {
    MakeCamera({0, 0, -3});
    SceneObject& sun = Make("Sun");
    sun.transform().SetEulerAngles({40, 30, 0});
    sun.AddComponent<Light>().lightType = LightType::Directional;
    MakeShape("Cube", PrimitiveType::Cube, MakeMaterial("Standard", Color(0.9f, 0.9f, 0.9f, 1)));
    // Taken before the flash exists, so the scene is compared with itself and needs no stored
    // reference.
    const Image lit = Draw();
    // A flash that faded past zero (a laser hit's light does) stays in the scene for a while.
    SceneObject& flash = Make("Flash");
    // Between the camera and the cube, with a range that reaches the visible faces: a negative
    // intensity added to the sum would darken the very pixel that is compared.
    flash.transform().SetPosition({0, 0, -1});
    Light& light = flash.AddComponent<Light>();
    light.intensity = -0.8f;
    light.range = 10;
    const Image faded = Draw();
    EXPECT_NEAR(Brightness(faded, kWidth / 2, kHeight / 2), Brightness(lit, kWidth / 2, kHeight / 2), 1.0);
}

TEST_F(ViewerTest, TheStarSkyBoxFillsTheViewWithSparseBrightStars) {
    Camera& camera = MakeCamera({0, 0, 0}, {-10, 20, 0});
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.object().AddComponent<CameraSkybox>().material =
        Ref<Material>(MakeMaterial("Nebrix/NX_StaticStars", Color::white()));
    const Image image = Draw();
    int bright = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bright += Brightness(image, x, y) > 100 ? 1 : 0;
    // The lower bound catches an empty sky, the upper one a washed-out sky: fewer than 960 of the
    // 19,200 pixels may be bright.
    EXPECT_GT(bright, 5);
    EXPECT_LT(bright, kWidth * kHeight / 20);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "star_skybox"));
}

// The nebula behind the stars, seen where three faces of its baked cube map meet: it matches the
// reference, drawn from the noise itself per pixel, with no seam or turned face.
TEST_F(ViewerTest, TheStarSkysNebulaIsContinuousWhereItsCubeFacesMeet) {
    Camera& camera = MakeCamera({0, 0, 0}, {-35, 45, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Material& sky = MakeMaterial("Nebrix/NX_StaticStars_Noise", Color::white());
    sky.SetColor("_NoiseColor", Color(1, 0.6f, 1, 1));
    MakeShape("Sky", PrimitiveType::Cube, sky).transform().SetLocalScale(Vector3(100, 100, 100));
    const Image image = Draw();
    int cloudy = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            cloudy += image.at(x, y)[2] > 40 ? 1 : 0;
    EXPECT_GT(cloudy, kWidth * kHeight / 10);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "nebula_sky"));
}

// A beam far off, a twentieth of a pixel wide by its own width: it still draws as an unbroken line a
// few pixels wide, hot white along its middle, and glows past its edges.
TEST_F(ViewerTest, AFarBeamStaysAFewPixelsWideWithAHotCoreAndGlows) {
    Camera& camera = MakeCamera({0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    auto& beam = MakeWith<LineRenderer>("Beam");
    beam.SetPositions({{-100, 0, 400}, {100, 0, 400}});
    beam.SetWidth(0.2f);
    beam.startColor = beam.endColor = Color(0.2f, 0.65f, 1, 1);
    const Image image = Draw();
    for (int x = kWidth / 2 - 20; x <= kWidth / 2 + 20; x += 5) {
        int lit = 0;
        double hottest = 0;
        for (int y = kHeight / 2 - 8; y < kHeight / 2 + 8; ++y) {
            lit += Brightness(image, x, y) > 60 ? 1 : 0;
            hottest = std::max(hottest, Brightness(image, x, y));
        }
        EXPECT_GE(lit, 2) << "column " << x;
        EXPECT_LE(lit, 6) << "column " << x;
        EXPECT_GT(hottest, 140) << "column " << x;
    }
    EXPECT_GT(Brightness(image, kWidth / 2, kHeight / 2 - 5), 6);
    EXPECT_LT(Brightness(image, kWidth / 2, kHeight / 2 - 30), 3);
}

TEST_F(ViewerTest, AParticleBurstDrawsAdditiveSprites) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    ParticleSystem& ps = MakeWith<ParticleSystem>("Burst");
    ps.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.startSpeed = 3;
    ps.startColor = Color32(255, 160, 40, 255);
    // With continuous emission off, the burst below is the only source, so the picture holds
    // exactly those 60 particles.
    ps.emission.enabled = false;
    ps.shape.shapeType = ParticleSystemShapeType::Sphere;
    ps.Emit(60);
    const Image image = Draw();
    // After one frame at speed 3 the particles are only about 0.05 units from the origin, so their
    // sprites pile up at the centre while the corner stays black.
    EXPECT_GT(Brightness(image, kWidth / 2, kHeight / 2), 60);
    EXPECT_LT(Brightness(image, 1, 1), 5);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "particle_burst"));
}

// A tracer: particles flying right with a stretch draw as streaks along their flight, longer than
// they are wide; without the stretch the same particles are round dots.
TEST_F(ViewerTest, StretchedParticlesDrawAsStreaksAlongTheirFlight) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    auto shot = [&](float y, float stretch) -> ParticleSystem& {
        ParticleSystem& ps = MakeWith<ParticleSystem>("Shot");
        ps.transform().SetPosition({0, y, 0});
        ps.transform().SetEulerAngles({0, 90, 0});  // the cone points along +x
        ps.simulationSpace = ParticleSystemSimulationSpace::World;
        ps.startSpeed = 20;
        ps.startSize = 0.3f;
        ps.startColor = Color32(255, 210, 120, 255);
        ps.emission.enabled = false;
        ps.shape.shapeType = ParticleSystemShapeType::Cone;
        ps.shape.angle = 0;
        ps.shape.radius = 0;
        ps.renderer.stretch = stretch;
        ps.Emit(1);
        return ps;
    };
    shot(1.5f, 0.15f);
    shot(-1.5f, 0);
    const Image image = Draw();
    auto extent = [&](int yFrom, int yTo, bool horizontal) {
        int lo = 1 << 30, hi = -1;
        for (int y = yFrom; y < yTo; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (Brightness(image, x, y) > 40) {
                    const int v = horizontal ? x : y;
                    lo = std::min(lo, v), hi = std::max(hi, v);
                }
        return hi >= lo ? hi - lo + 1 : 0;
    };
    const int streakLength = extent(0, kHeight / 2, true), streakHeight = extent(0, kHeight / 2, false);
    const int dotLength = extent(kHeight / 2, kHeight, true);
    EXPECT_GT(streakLength, 3 * std::max(streakHeight, 1));
    EXPECT_GT(streakLength, 3 * std::max(dotLength, 1));
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "tracer"));
}

// An explosion frame: halfway through their lives, fireball particles have grown and turned from
// yellow toward red, as their colour and size over lifetime say.
TEST_F(ViewerTest, AnExplosionsFireballGrowsAndReddensWithAge) {
    Camera& camera = MakeCamera({0, 0, -30});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    ParticleSystem& ps = MakeWith<ParticleSystem>("Fireball");
    ps.simulationSpace = ParticleSystemSimulationSpace::World;
    ps.startSpeed = 4;
    ps.startLifetime = 1;
    ps.startSize = 3;
    ps.startColor = Color32(255, 230, 120, 200);
    ps.emission.enabled = false;
    ps.shape.shapeType = ParticleSystemShapeType::Sphere;
    ps.shape.radius = 1;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.endColor = Color32(200, 20, 0, 0);
    ps.sizeOverLifetime.endScale = 3;
    ps.Emit(24);
    const Image young = Draw();
    RunFor(0.5f);
    const Image old = Draw();
    auto lit = [&](const Image& image) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += Brightness(image, x, y) > 30;
        return n;
    };
    EXPECT_GT(lit(old), lit(young));
    const uint8_t* a = young.at(kWidth / 2, kHeight / 2);
    const uint8_t* b = old.at(kWidth / 2, kHeight / 2);
    EXPECT_LT(b[1] * 1.0 / std::max<int>(b[0], 1),
              a[1] * 1.0 / std::max<int>(a[0], 1));  // less green: redder
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(old, "explosion_half_life"));
}

TEST_F(ViewerTest, AGuiLabelIsDrawnOverTheFrame) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    // Authored on the 1920 x 1080 canvas; on this small screen it lands at (10, 55, 140, 40).
    UiText& text = MakeWith<UiText>("Label");
    // The scale is 160 / 1920 = 1/12, which makes the canvas 160 x 90 and leaves 15 rows above and
    // below it. So x = 120 / 12 = 10, y = 480 / 12 + 15 = 55, and the size is 140 x 40.
    text.rect = Rect(120, 480, 1680, 480);
    text.text = "Kills 12";
    text.fontSize = 288;
    const Image image = Draw();
    int lit = 0;
    // The loops cover just the label's rectangle, so text drawn elsewhere doesn't count.
    for (int y = 55; y < 95; ++y)
        for (int x = 10; x < 150; ++x)
            lit += Brightness(image, x, y) > 128 ? 1 : 0;
    EXPECT_GT(lit, 100);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "gui_label"));
}

// Texture pixels reach the frame, and filtering works in light: a fine black and white checker seen
// from afar averages to the grey of half the light (sRGB 188), not to the code value 128 that
// averaging the stored numbers would give; a flat grey keeps its value.
TEST_F(ViewerTest, ATexturedFaceShowsItsImageAndFarDetailAveragesInLight) {
    viewer->SetEffects(false, 0);  // the white checker would glow
    Camera& camera = MakeCamera({0, 0, -3});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    auto texture = [&](auto pixel) -> Texture2D& {
        Texture2D& t = world->CreateAsset<Texture2D>(8, 8);
        std::vector<uint8_t> rgba(8 * 8 * 4, 255);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                for (int c = 0; c < 3; ++c)
                    rgba[(static_cast<size_t>(y) * 8 + x) * 4 + c] = pixel(x, y);
        t.SetPixels(std::move(rgba));
        return t;
    };
    Texture2D& checker = texture([](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    Texture2D& grey = texture([](int, int) { return 128; });
    Material& far = MakeMaterial("Unlit/Texture", Color(1, 1, 1, 1));
    far.SetTexture("_MainTex", Ref<Texture>(checker));
    far.SetTextureScale("_MainTex", {64, 64});
    Material& flat = MakeMaterial("Unlit/Texture", Color(1, 1, 1, 1));
    flat.SetTexture("_MainTex", Ref<Texture>(grey));
    MakeShape("Far", PrimitiveType::Cube, far).transform().SetPosition({-0.7f, 0, 0});
    MakeShape("Flat", PrimitiveType::Cube, flat).transform().SetPosition({0.7f, 0, 0});
    const Image image = Draw();
    EXPECT_NEAR(Brightness(image, kWidth / 2 - 24, kHeight / 2), 188, 12);
    EXPECT_NEAR(Brightness(image, kWidth / 2 + 24, kHeight / 2), 128, 3);
}

// Bloom: an emissive light on black spreads a glow well past its edge; a brightly lit surface without
// emission none; with bloom off the light's edge is sharp. Multisampling: the light's slanted edges get
// in-between shades only when the frame has samples. The viewer's frames have both by default.
class EffectsTest : public ViewerTest {
protected:
    void MakeScene() {
        Camera& camera = MakeCamera({0, 0, -10});
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color(0, 0, 0, 1);
        SceneObject& sun = Make("Sun");
        sun.transform().SetEulerAngles({20, -20, 0});
        sun.AddComponent<Light>().lightType = LightType::Directional;
        Material& glowing = MakeMaterial("Standard", Color(0, 0, 0, 1));
        glowing.SetColor("_EmissionColor", Color(1, 0.8f, 0.4f, 1));
        SceneObject& light = MakeShape("Light", PrimitiveType::Cube, glowing);
        light.transform().SetPosition({-3, 0, 0});
        light.transform().SetEulerAngles({0, 0, 20});
        SceneObject& lit = MakeShape("Lit", PrimitiveType::Cube, MakeMaterial("Standard", Color(1, 1, 1, 1)));
        lit.transform().SetPosition({3, 0, 0});
    }
    // Pixels of the light's red between black and full, in its box on the left.
    static int Blended(const Image& image) {
        int n = 0;
        for (int y = kHeight / 2 - 12; y < kHeight / 2 + 12; ++y)
            for (int x = 34; x < 64; ++x) {
                const int v = image.at(x, y)[0];
                n += v > 8 && v < 247;
            }
        return n;
    }
};

TEST_F(EffectsTest, WithBloomAndFourSamplesBrightPartsGlowAndEdgesAreSmoothed) {
    viewer->SetEffects(true, 4);
    MakeScene();
    const Image image = Draw();
    EXPECT_TRUE(viewer->bloom());
    EXPECT_EQ(viewer->samples(), 4);
    // The light spans x 42..56 about y 60; well past its edge the glow still shows.
    EXPECT_GT(Brightness(image, 49, kHeight / 2 - 14), 4);
    EXPECT_GT(Brightness(image, 32, kHeight / 2), 4);
    // The lit cube, as bright, gives no glow.
    EXPECT_LT(Brightness(image, 111, kHeight / 2 - 14), 2);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "effects"));
}

// By default bloom is on; samples are left to the context (none on a software rasteriser).
TEST_F(EffectsTest, ByDefaultBrightPartsGlow) {
    MakeScene();
    const Image image = Draw();
    EXPECT_TRUE(viewer->bloom());
    EXPECT_GT(Brightness(image, 32, kHeight / 2), 4);
    EXPECT_LT(Brightness(image, 111, kHeight / 2 - 14), 2);
}

TEST_F(EffectsTest, WithEffectsOffLightsHaveSharpEdgesAndEdgesAreStepped) {
    viewer->SetEffects(false, 0);
    MakeScene();
    const Image image = Draw();
    EXPECT_FALSE(viewer->bloom());
    EXPECT_EQ(viewer->samples(), 0);
    EXPECT_LT(Brightness(image, 49, kHeight / 2 - 14), 1);
    EXPECT_LT(Brightness(image, 32, kHeight / 2), 1);
    EXPECT_EQ(Blended(image), 0);
}

TEST_F(EffectsTest, EachSwitchWorksAlone) {
    MakeScene();
    viewer->SetEffects(false, 4);
    const Image smoothed = Draw();
    EXPECT_LT(Brightness(smoothed, 32, kHeight / 2), 1);
    EXPECT_GT(Blended(smoothed), 10);
    viewer->SetEffects(true, 0);
    const Image glowing = Draw();
    EXPECT_GT(Brightness(glowing, 32, kHeight / 2), 4);
    // Switched back on, and at another size, the frame is drawn as at first.
    viewer->SetEffects(true, 4);
    viewer->Resize(kWidth * 2, kHeight * 2);
    viewer->Resize(kWidth, kHeight);
    const Image again = Draw();
    EXPECT_EQ(viewer->samples(), 4);
    EXPECT_GT(Brightness(again, 32, kHeight / 2), 4);
}

// The shipped craft at combat ranges, on black, under a key light, at 640 x 360: a ship's shape at
// 50 units, and at 250 still a red craft whose orange markings and engine glow show.
class CraftViewTest : public ViewerTest {
protected:
    static constexpr int kW = 640, kH = 360;

    Image ShowCraft(const char* model, float distance, float height = 3, float pitch = 0, float yaw = 150) {
        viewer->Resize(kW, kH);
        world->screen().width = kW;
        world->screen().height = kH;
        Camera& camera = MakeCamera({0, height, -distance}, {pitch, 0, 0});
        camera.clearFlags = CameraClearFlags::SolidColor;
        camera.backgroundColor = Color(0, 0, 0, 1);
        camera.fieldOfView = 60;
        SceneObject& sun = Make("Sun");
        sun.transform().SetEulerAngles({35, -40, 0});
        sun.AddComponent<Light>().lightType = LightType::Directional;
        const SceneObject* craft = world->resources().Load(model);
        EXPECT_TRUE(craft) << model;
        if (craft) world->Instantiate(craft, Vector3(0, 0, 0), Quaternion::Euler(10, yaw, 0));
        return Draw();
    }

    struct Count {
        int lit = 0, red = 0, orange = 0;
    };
    static Count CountPixels(const Image& image) {
        Count c;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = image.at(x, y);
                c.lit += p[0] + p[1] + p[2] > 60;
                c.red += p[0] > 60 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
                // By hue: multisampled, a marking a pixel thin is mixed with the black beside it.
                c.orange += p[0] > 110 && p[1] * 10 > p[0] * 4 && p[2] * 10 < p[0] * 4;
            }
        return c;
    }
};

TEST_F(CraftViewTest, AnEnemyAtFiftyUnitsIsARedShipWithMarkings) {
    const Image image = ShowCraft("Models/EnemyFighter", 50);
    const Count c = CountPixels(image);
    EXPECT_GT(c.red, 200);
    EXPECT_GT(c.orange, 40);
    EXPECT_LT(c.lit, kW * kH / 8);  // a ship in the middle, not a slab across the frame
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "enemy_at_50"));
}

TEST_F(CraftViewTest, AnEnemyAtTwoHundredFiftyUnitsStillShowsItsColoursAgainstBlack) {
    const Image image = ShowCraft("Models/EnemyFighter", 250);
    const Count c = CountPixels(image);
    EXPECT_GT(c.red, 15);
    EXPECT_GT(c.orange, 3);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "enemy_at_250"));
}

TEST_F(CraftViewTest, ThePlayersCraftAtFiftyUnitsIsLightAndNotRed) {
    const Image image = ShowCraft("Models/PlayerFighter", 50);
    const Count c = CountPixels(image);
    EXPECT_GT(c.lit, 500);
    EXPECT_LT(c.red, c.lit / 20);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "player_at_50"));
}

// The carrier from above its bow, at a range where it fills a third of the frame: a long grey hull
// with its deck, turrets and bridge, the flight bay's and running lights' orange, the engines' glow.
TEST_F(CraftViewTest, TheCarrierIsALongGreyHullWithLightsAndGlowingEngines) {
    const Image image = ShowCraft("Models/Carrier", 170, 150, 40, 55);
    const Count c = CountPixels(image);
    int left = kW, right = 0, top = kH, bottom = 0, grey = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = image.at(x, y);
            if (p[0] + p[1] + p[2] <= 60) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            grey += std::abs(p[0] - p[2]) < 30 && std::abs(p[0] - p[1]) < 30;
        }
    EXPECT_GT(grey, c.lit / 2);  // a grey hull, not a red craft
    EXPECT_GT(c.orange, 40);
    EXPECT_GT(right - left, kW / 3);  // long, not a disc seen edge-on
    EXPECT_GT(bottom - top, kH / 8);
    EXPECT_LT(c.lit, kW * kH / 2);
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "carrier"));
}

// The radar as the HUD draws it, from the shipped sprites: the ringed disc, the player's arrow at the
// centre, and blips coloured by kind (red fighters, an orange carrier, a yellow missile).
TEST_F(ViewerTest, TheRadarSpritesShowRingsThePlayerAndBlipsByKind) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    auto* disc = world->resources().FindAsset<Texture2D>("RadarDisc");
    auto* player = world->resources().FindAsset<Texture2D>("RadarPlayer");
    auto* enemy = world->resources().FindAsset<Texture2D>("BlipEnemy");
    auto* carrier = world->resources().FindAsset<Texture2D>("BlipCarrier");
    auto* missile = world->resources().FindAsset<Texture2D>("BlipMissile");
    ASSERT_TRUE(disc && player && enemy && carrier && missile);
    MakeWith<GuiProbe>("Radar").onGui = [=](Gui& gui) {
        if (gui.Event() != GuiEventType::Repaint) return;
        // Laid out in pixels of the small test frame, not in the GUI's 1080-high units.
        auto px = [&](float x, float y, float w, float h) { return gui.FromScreen({x, y, w, h}); };
        gui.DrawTexture(px(30, 10, 100, 100), disc);
        gui.DrawTexture(px(72, 52, 16, 16), player);
        gui.DrawTexture(px(56, 26, 9, 9), enemy);
        gui.DrawTexture(px(96, 40, 9, 9), enemy);
        gui.DrawTexture(px(50, 76, 16, 16), carrier);
        gui.DrawTexture(px(100, 80, 7, 7), missile);
    };
    const Image image = Draw();
    const uint8_t* red = image.at(60, 30);
    EXPECT_GT(red[0], 180);
    EXPECT_LT(red[1], 140);
    const uint8_t* orange = image.at(58, 84);
    EXPECT_GT(orange[0], 200);
    EXPECT_GT(orange[1], 110);
    const uint8_t* cyan = image.at(80, 62);
    EXPECT_GT(cyan[2], 180);
    EXPECT_GT(cyan[1], 150);
    EXPECT_LT(Brightness(image, 2, 2), 5) << "outside the disc: the frame";
    ASSERT_NO_FATAL_FAILURE(ExpectLooksLike(image, "radar"));
}

TEST_F(ViewerTest, AMeshWithoutAMaterialDrawsLitWhiteNotBlack) {
    Camera& camera = MakeCamera({0, 0, -3});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    SceneObject& cube = Make("Bare");
    cube.AddComponent<MeshHolder>().sharedMesh =
        Ref<Mesh>(world->CreateAsset<Mesh>(*Mesh::Primitive(PrimitiveType::Cube)));
    // The material is left unset on purpose, and the scene has no light either: the brightness has
    // to come from what the viewer uses by default.
    cube.AddComponent<MeshRenderer>();
    const Image image = Draw();
    const uint8_t* centre = image.at(kWidth / 2, kHeight / 2);
    EXPECT_GT(Brightness(image, kWidth / 2, kHeight / 2), 100);
    EXPECT_NEAR(centre[0], centre[2], 30);  // grey, not tinted
}

TEST_F(ViewerTest, AShaderWithoutAProgramStillDrawsAndWarnsOnce) {
    Camera& camera = MakeCamera({0, 0, -3});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    // Registered with the world only, so the material is valid but the viewer has no program under
    // this name. The colour property is declared for the SetColor call below.
    Shader& odd = world->rendering().AddShader("Custom/Odd", {{"_Color", ShaderPropertyType::Color}});
    Material& m = world->CreateAsset<Material>(Ref<Shader>(odd));
    m.SetColor(Color(0.2f, 0.4f, 1.0f, 1));
    MakeShape("Cube", PrimitiveType::Cube, m);
    Image image = Draw();
    // A second drawing of the same frame, to show that the warning comes once and not with each
    // draw. The image checked below is from the first.
    viewer->Draw(*world);
    EXPECT_GT(image.at(kWidth / 2, kHeight / 2)[2], 80);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(LogHas(LogLevel::Warning, "no program for shader \"Custom/Odd\""));
}

// Culling leaves out only what could not show: the same frame, pixel for pixel, with it on and off.
// Rocks of a fading field lie all around the camera, inside, across and outside the view's sides and
// the fade's outer radius, at several scales (one parent squashed unevenly), beside opaque cubes.
TEST_F(ViewerTest, CullingLeavesOutOnlyWhatCannotShow) {
    Camera& camera = MakeCamera({0, 0, 0}, {10, 20, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0.1f, 0.1f, 0.2f, 1);
    camera.farClipPlane = 120;
    world->rendering().SetGlobalVector(Shader::PropertyToId("_AsteroidOrigin"), Vector4(5, 0, 40, 0));
    Material& fade = MakeMaterial("Nebrix/NX_AsteroidFade", Color(0.6f, 0.5f, 0.4f, 1));
    fade.SetFloat("_InnerRadius", 15);
    fade.SetFloat("_OuterRadius", 35);
    fade.SetFloat("_FadeFalloffExp", 2);
    Material& solid = MakeMaterial("Standard", Color(0.3f, 0.8f, 0.3f, 1));
    Mesh& rock = world->CreateAsset<Mesh>(*Mesh::Primitive(PrimitiveType::Rock));
    SceneObject& squashed = Make("Squashed");
    squashed.transform().SetLocalScale({3, 0.5f, 1});
    squashed.transform().SetPosition({0, 0, 30});
    for (int i = 0; i < 400; ++i) {
        SceneObject& o = Make("Rock", i % 5 == 0 ? &squashed : nullptr);
        o.transform().SetLocalPosition(world->random().InsideUnitSphere() * 90.0f + Vector3(0, 0, 40));
        o.transform().SetLocalRotation(
            Quaternion::Euler(world->random().Range(0.0f, 360.0f), world->random().Range(0.0f, 360.0f), 0));
        const float scale = world->random().Range(0.5f, 6.0f);
        o.transform().SetLocalScale({scale, scale, scale});
        o.AddComponent<MeshHolder>().sharedMesh = Ref<Mesh>(rock);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(i % 7 == 0 ? solid : fade));
    }
    Frame();
    viewer->SetCulling(false);
    const auto all = viewer->Draw(*world);
    Image every;
    viewer->ReadPixels(every);
    viewer->SetCulling(true);
    const auto culled = viewer->Draw(*world);
    Image image;
    viewer->ReadPixels(image);
    EXPECT_TRUE(image.pixels == every.pixels);
    EXPECT_EQ(all.culled, 0);
    EXPECT_GT(culled.culled, 100);
    EXPECT_GT(culled.instances, 20);
    EXPECT_EQ(culled.instances + culled.culled, all.instances);
    EXPECT_GT(kosmara::viewer::Compare(
                  image, Image{every.width, every.height, std::vector<uint8_t>(every.pixels.size(), 0)})
                  .differingShare,
              0.3);  // the frame shows rocks, not only the background
}

// Whole or nothing: rocks in plain view but all beyond the fade's outer radius are left out (the
// frame is the background), and moving the fade's origin next to them brings every one back.
TEST_F(ViewerTest, RocksWhollyBeyondTheFadeAreLeftOutAndComeBackWhenItMoves) {
    Camera& camera = MakeCamera({0, 0, 0});
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color(0, 0, 0, 1);
    Material& fade = MakeMaterial("Nebrix/NX_AsteroidFade", Color(0.8f, 0.8f, 0.8f, 1));
    fade.SetFloat("_InnerRadius", 2);
    fade.SetFloat("_OuterRadius", 5);
    const int origin = Shader::PropertyToId("_AsteroidOrigin");  // a global the fade shader reads
    world->rendering().SetGlobalVector(origin, Vector4(0, 0, -20, 0));
    Mesh& rock = world->CreateAsset<Mesh>(*Mesh::Primitive(PrimitiveType::Rock));
    for (int i = 0; i < 9; ++i) {
        SceneObject& o = Make("Rock");
        o.transform().SetPosition({static_cast<float>(i % 3 - 1) * 4, static_cast<float>(i / 3 - 1) * 3, 20});
        o.AddComponent<MeshHolder>().sharedMesh = Ref<Mesh>(rock);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(Ref<Material>(fade));
    }
    Frame();
    auto stats = viewer->Draw(*world);
    EXPECT_EQ(stats.culled, 9);
    EXPECT_EQ(stats.instances, 0);
    Image image;
    viewer->ReadPixels(image);
    EXPECT_LT(Brightness(image, kWidth / 2, kHeight / 2), 1);
    world->rendering().SetGlobalVector(origin, Vector4(0, 0, 20, 0));
    stats = viewer->Draw(*world);
    EXPECT_EQ(stats.culled, 0);
    EXPECT_EQ(stats.instances, 9);
    viewer->ReadPixels(image);
    EXPECT_GT(Brightness(image, kWidth / 2, kHeight / 2), 20);
}

}  // namespace

namespace {

// The `kosmara` binary next to the test executables (build/app/kosmara).
std::filesystem::path KosmaraBinary() {
    return std::filesystem::path(KOSMARA_BINARY);
}

// Asks the shell, whose `command -v` exits with 0 when it finds the program. The name goes into
// the command unquoted, so it must be a plain word.
bool HasProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Difference between the brightest and the darkest pixel: 0 for a single colour, 190 for pixels of
// 10 and 200. An image without pixels gives -255, so it fails the callers' "greater than 50" too.
double Spread(const Image& image) {
    double lo = 255, hi = 0;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const double v = (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2]) / 3.0;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return hi - lo;
}

TEST(ViewerCommands, RenderWritesNonBlankFramesOfAMission) {
    // Per process: several builds may run these tests at once.
    const auto dir =
        std::filesystem::temp_directory_path() / ("kosmara-render-test-" + std::to_string(getpid()));
    // Process numbers come round again; frames left by an earlier run would satisfy the checks
    // below.
    std::filesystem::remove_all(dir);
    const std::string cmd = KosmaraBinary().string() +
                            " render --mission Mission1 --seconds 2 --every 1 --size 320x180 --quiet --out " +
                            dir.string() + " --settings " + (dir.string() + "-settings.json") + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_TRUE(std::filesystem::exists(dir / "frame-0000.000.png"));
    // Two seconds with a picture every second give frames at 0, 1 and 2. The one at 0 only has to
    // exist; these two must also show something.
    for (const char* name : {"frame-0001.000.png", "frame-0002.000.png"}) {
        Image image;
        std::string error;
        ASSERT_TRUE(Image::LoadPng((dir / name).string(), image, error)) << error;
        EXPECT_EQ(image.width, 320);
        EXPECT_GT(Spread(image), 50) << name;
    }
}

TEST(ViewerCommands, RenderWithATinyEveryWritesOneFramePerGameFrameAndEnds) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kosmara-render-every-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // 1 s at 10 fps: one frame after each of the 10 game frames, however small --every is (it once
    // never finished).
    for (const char* every : {"1e-300", "5e-324"}) {
        // Emptied for each value, or frames of the first run could make up for ones the second
        // failed to write.
        std::filesystem::remove_all(dir);
        // `timeout` turns a run that hangs into a non-zero exit code after 60 s. Steps this small
        // vanish in a double: 0.1 + 1e-300 is still 0.1, so adding them up never reaches the next
        // frame.
        const std::string cmd = "timeout 60 " + KosmaraBinary().string() +
                                " render --scene ModelShowroom --pilot none --seconds 1 --fps 10 --every " +
                                every + " --size 16x16 --quiet --out " + dir.string() + " --settings " +
                                (dir.string() + "-settings.json") + " >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        int frames = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            frames += entry.path().extension() == ".png";
        EXPECT_EQ(frames, 10) << "--every " << every;
    }
    std::filesystem::remove_all(dir);
}

TEST(ViewerCommands, RenderTakesTheEffectSwitchesAndRefusesOtherValues) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kosmara-render-effects-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const struct {
        const char* options;
        int exitCode;
    } cases[] = {
        {"--bloom off --msaa 0", 0},
        {"--bloom on --msaa 2", 0},
        {"--msaa auto", 0},
        {"--bloom maybe", 2},
        {"--bloom 1", 2},
        {"--msaa 3", 2},
        {"--msaa -4", 2},
    };
    for (const auto& c : cases) {
        const std::string cmd = KosmaraBinary().string() +
                                " render --scene ModelShowroom --pilot none --seconds 0.1 " + c.options +
                                " --size 16x16 --quiet --out " + dir.string() + " --settings " +
                                (dir.string() + "-settings.json") + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.options;
    }
    std::filesystem::remove_all(dir);
}

// Files may not grow past 4 KB (the shell's ulimit, in 512-byte blocks; SIGXFSZ ignored so the write
// fails instead): a 640x360 frame does not fit (the first, nearly black, is 11 KB), so the first frame
// fails and no success is printed.
TEST(ViewerCommands, RenderOnAFullDiskFailsAndLeavesNoPartialFrame) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kosmara-render-full-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "run.log").string();
    const std::string cmd = "sh -c \"trap '' XFSZ; ulimit -f 8; exec " + KosmaraBinary().string() +
                            " render --mission Mission1 --seconds 2 --every 1 --size 640x360 --out " +
                            (dir / "frames").string() + " --settings " + (dir / "settings.json").string() +
                            " --hud-every 0 >" + log + " 2>&1\"";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), 1) << cmd;
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(("\n" + out).find("\nrender: "), std::string::npos) << out;  // the success line
    EXPECT_NE(out.find("frame-0000.000.png: cannot write the PNG (File too large); no further frames are "
                       "written"),
              std::string::npos)
        << out;
    for (const auto& e : std::filesystem::directory_iterator(dir / "frames"))
        ADD_FAILURE() << "left behind: " << e.path();
    std::filesystem::remove_all(dir);
}

TEST(ViewerCommands, TheWindowOpensUnderXvfbAndItsScreenshotIsNotBlank) {
    if (!HasProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir =
        std::filesystem::temp_directory_path() / ("kosmara-view-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    // The shell opens the log in this directory before the program starts, so it has to exist
    // already.
    std::filesystem::create_directories(dir);
    // A display number of this process's own, and another on a clash: `xvfb-run -a` picks the same free
    // number for runs that start together, and one of them then fails to start its server.
    const std::string log = (dir / "run.log").string();
    std::string cmd;
    int rc = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Numbers from 100 to 4099. Process 1234 gets 100 + 8638 % 4000 = 738 first and 869 on the
        // second attempt; process 1235 starts at 745.
        const std::string display = std::to_string(100 + (getpid() * 7 + attempt * 131) % 4000);
        cmd = "xvfb-run -n " + display + " -s '-screen 0 640x480x24' " + KosmaraBinary().string() +
              " view --mission Mission1 --size 320x180 --seconds 2 --screenshot-after 1 --quiet --shots " +
              dir.string() + " --settings " + (dir / "settings.json").string() + " >" + log + " 2>&1";
        rc = std::system(cmd.c_str());
        std::ifstream in(log);
        const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only a display server that failed to start is worth another attempt. Any other failure
        // stands, so a fault in the program isn't hidden by repeating it. Each run overwrites the
        // log, so an old message can't cause a retry.
        if (rc == 0 || out.find("Xvfb failed to start") == std::string::npos) break;
    }
    ASSERT_EQ(rc, 0) << cmd;
    int shots = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The log and perhaps the settings lie in the same directory.
        if (entry.path().extension() != ".png") continue;
        Image image;
        std::string error;
        ASSERT_TRUE(Image::LoadPng(entry.path().string(), image, error)) << error;
        EXPECT_GT(Spread(image), 50);
        ++shots;
    }
    // One screenshot is asked for, after 1 s of a 2 s run: none means it was missed, more means it
    // was repeated.
    EXPECT_EQ(shots, 1);
}

}  // namespace
