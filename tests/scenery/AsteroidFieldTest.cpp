// AsteroidField, Asteroid and AsteroidFadeOrigin: the rarity table and its frequencies, the draw order of
// a spawn, recycling beyond range only, refilling in the same pass, disable and enable, physics and
// kinematic asteroids, mesh levels, the materials and the one fade origin on the main camera.
#include "scenery/AsteroidField.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "SceneryTestSupport.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "scenery/Asteroid.h"
#include "scenery/AsteroidFadeOrigin.h"

using engine::Material;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::Asteroid;
using Vantrel::Kosmara::AsteroidFadeOrigin;
using Vantrel::Kosmara::AsteroidField;
using PolyCount = Asteroid::PolyCount;

namespace {

// ASpawnDrawsItsRandomValuesInTheirOrder replays a spawn with a second generator built from this
// value, so it has to stay equal to the seed the world starts with.
constexpr uint64_t kSeed = 12345;  // the fixture world's seed

// Builds rock templates and fields for the tests. The usual order is Rock(), then Field(), which
// leaves the field switched off, then the test's own settings, then Enable(), which spawns at
// once. Settings that shape the first spawn must therefore be made before Enable().
class AsteroidFieldTest : public kosmara::testing::SceneryTest {
protected:
    // The order of the names fixes the index of each level in `meshes`: 0 is LOW, 1 is MEDIUM and
    // 2 is HIGH. Rock() and the mesh checks both count on it.
    AsteroidFieldTest() {
        for (const char* level : {"LowMesh", "MediumMesh", "HighMesh"}) {
            engine::Mesh& m = world->CreateAsset<engine::Mesh>();
            m.name = level;
            meshes.push_back(&m);
        }
    }
    // A rock template: renderer, mesh levels on three children, optionally a mesh collider and a body.
    SceneObject& Rock(bool collider = false, bool body = false, bool withAsteroid = true) {
        SceneObject& t = Template("Rock");
        t.AddComponent<engine::MeshHolder>();
        t.AddComponent<engine::MeshRenderer>().SetSharedMaterial(Mat("TemplateMaterial"));
        if (collider) t.AddComponent<engine::MeshCollider>();
        // Without gravity, a physics step adds no downward speed to the velocity a field gives the
        // body.
        if (body) t.AddComponent<engine::RigidBody>().useGravity = false;
        if (withAsteroid) {
            auto& a = t.AddComponent<Asteroid>();
            // The slots stand in the same order as `meshes`, so slot i receives the holder of the
            // child that carries level i.
            Ref<engine::MeshHolder>* slots[] = {&a.meshLowPoly, &a.meshMediumPoly, &a.meshHighPoly};
            for (int i = 0; i < 3; ++i) {
                SceneObject& child = SceneObject::CreateChild(t, meshes[i]->name);
                auto& holder = child.AddComponent<engine::MeshHolder>();
                holder.sharedMesh = *meshes[i];
                *slots[i] = holder;
            }
        }
        return t;
    }
    // The material gets a name but no shader. The fade test depends on that: a shader found on a
    // shared material afterwards would mean the field had written to the asset itself.
    Material& Mat(const std::string& name) {
        Material& m = world->CreateAsset<Material>();
        m.name = name;
        return m;
    }
    // Names are the prefix and an index from 0, so Mats("Common", 3) gives Common0 to Common2.
    // Keep n at ten or below where a test cuts off one digit to get the class back.
    std::vector<Ref<Material>> Mats(const std::string& prefix, int n) {
        std::vector<Ref<Material>> out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(Mat(prefix + std::to_string(i)));
        return out;
    }
    // A disabled field on a new object, to be configured and then enabled.
    AsteroidField& Field(SceneObject& rock, int count) {
        SceneObject& o = Make("Field");
        // The object is switched off before the component is added, so the field is first enabled
        // in Enable(), with its templates, materials and count already set.
        o.SetActive(false);
        AsteroidField& f = o.AddComponent<AsteroidField>();
        f.prefabAsteroids = {Ref<SceneObject>(rock)};
        // A filled very common array is the normal case; a field without one logs an error when it
        // is enabled. Tests that want that case clear the array again.
        f.materialVeryCommon = Mats("VeryCommon", 2);
        f.maxAsteroids = count;
        return f;
    }
    // Activating the object enables the field within this call, which is why tests may read
    // asteroids() straight afterwards without running a frame.
    void Enable(AsteroidField& f) { f.object().SetActive(true); }
    // There is no check here: i must be below the list's size, and the asteroid must not have been
    // destroyed, since its entry stays in the list until the next pass.
    engine::SceneObject& At(AsteroidField& f, size_t i) { return f.asteroids()[i]->object(); }
    std::string MaterialName(AsteroidField& f, size_t i) {
        return At(f, i).GetComponent<engine::Renderer>()->sharedMaterial()->name;
    }
    engine::Camera& MainCamera() {
        SceneObject& o = Make("Main Camera");
        o.SetTag("MainCamera");
        // The fade test expects exactly this position back in the global origin vector.
        o.transform().SetPosition(Vector3(5, 6, 7));
        return o.AddComponent<engine::Camera>();
    }

    std::vector<engine::Mesh*> meshes;
};

// The keys are cumulative upper thresholds, and the draw t stays below the largest one. A draw
// equal to a key still belongs to it: t = 5 gives VeryRare and t = 6 gives Rare. The first class
// thus wins six values rather than five, and the last one 49 rather than 50.
TEST_F(AsteroidFieldTest, WeightedRandomPicksTheFirstThresholdAtOrAboveTheDraw) {
    engine::Random random(7);
    const std::map<int32_t, std::string> all{
        {5, "VeryRare"}, {20, "Rare"}, {50, "Common"}, {100, "VeryCommon"}};
    std::map<std::string, int> seen;
    // The sample size sets the tolerances. For a share of 0.15 the standard deviation is sqrt(0.15
    // * 0.85 / 60000), about 0.0015, and six of these give 0.009. A smaller n needs wider bounds.
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        ++seen[AsteroidField::WeightedRandom(all, random)];
    // 6, 15, 30 and 49 in 100 (t in 0..5, 6..20, 21..50, 51..99); bounds of about six deviations.
    EXPECT_NEAR(seen["VeryRare"] / double(n), 0.06, 0.006);
    EXPECT_NEAR(seen["Rare"] / double(n), 0.15, 0.009);
    EXPECT_NEAR(seen["Common"] / double(n), 0.30, 0.011);
    EXPECT_NEAR(seen["VeryCommon"] / double(n), 0.49, 0.012);

    // A subset: t runs over 0..19 and "VeryRare" wins 6 in 20.
    const std::map<int32_t, std::string> rare{{5, "VeryRare"}, {20, "Rare"}};
    int veryRare = 0;
    for (int i = 0; i < n; ++i)
        veryRare += AsteroidField::WeightedRandom(rare, random) == "VeryRare";
    EXPECT_NEAR(veryRare / double(n), 0.30, 0.012);

    EXPECT_EQ(AsteroidField::WeightedRandom(std::map<int32_t, std::string>{}, random), "");
    // With the single key 3 the draw is 0, 1 or 2, all below the threshold, so the result is 42
    // whatever the generator yields.
    EXPECT_EQ(AsteroidField::WeightedRandom(std::map<int32_t, int>{{3, 42}}, random), 42);
}

TEST_F(AsteroidFieldTest, RarityTableIsBuiltOnceFromTheFilledArrays) {
    AsteroidField& f = Field(Rock(), 1);
    // Keys belong to their class and are not closed up when a class is missing. With only 20 and
    // 100 in the table, Rare also takes the draws 0 to 5 and so wins 21 in 100.
    f.materialRare = Mats("Rare", 1);
    Enable(f);
    EXPECT_EQ(f.materialList(), (std::map<int32_t, std::string>{{20, "Rare"}, {100, "VeryCommon"}}));
    EXPECT_EQ(Errors(), 0);

    // Later enables keep the table, whatever the arrays hold then.
    f.object().SetActive(false);
    // One array is filled and another emptied, so a rebuilt table would differ in both directions.
    // The field's one asteroid is still alive, so this enable has nothing to spawn from the
    // emptied array.
    f.materialVeryRare = Mats("VeryRare", 1);
    f.materialRare.clear();
    Enable(f);
    EXPECT_EQ(f.materialList(), (std::map<int32_t, std::string>{{20, "Rare"}, {100, "VeryCommon"}}));

    // Without very common materials: the error, and the other classes still enter.
    AsteroidField& g = Field(Rock(), 1);
    g.materialVeryCommon.clear();
    g.materialCommon = Mats("Common", 1);
    Enable(g);
    EXPECT_TRUE(
        LogHas(engine::LogLevel::Error,
               "Asteroid Field must have at least one Material in the 'Material Very Common' Array."));
    // The largest key is now 50, so draws run over 0..49 and Common wins each of them.
    EXPECT_EQ(g.materialList(), (std::map<int32_t, std::string>{{50, "Common"}}));
}

TEST_F(AsteroidFieldTest, ZeroAsteroidsSpawnNothingAndThePassDoesNothing) {
    AsteroidField& f = Field(Rock(), 0);
    // Counted once the template and the field exist, so a difference can come only from enabling
    // or from the five frames.
    const size_t before = world->objectCount();
    Enable(f);
    Frames(5);
    EXPECT_TRUE(f.asteroids().empty());
    EXPECT_EQ(world->objectCount(), before);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AsteroidFieldTest, OnlyVeryCommonMaterialsAndWithoutAnyTheTemplatesOwn) {
    // With two equally likely materials, 40 draws miss one of them with a chance of about 2 /
    // 2^40, so both names should turn up.
    AsteroidField& f = Field(Rock(), 40);
    Enable(f);
    ASSERT_EQ(f.asteroids().size(), 40u);
    std::set<std::string> names;
    for (size_t i = 0; i < 40; ++i)
        names.insert(MaterialName(f, i));
    EXPECT_EQ(names, (std::set<std::string>{"VeryCommon0", "VeryCommon1"}));

    AsteroidField& g = Field(Rock(), 3);
    // No class has materials now, so the table stays empty and the renderer keeps the material
    // copied from the template.
    g.materialVeryCommon.clear();
    Enable(g);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(MaterialName(g, i), "TemplateMaterial");
}

TEST_F(AsteroidFieldTest, SpawnedClassesFollowTheRarities) {
    AsteroidField& f = Field(Rock(), 3000);
    f.materialCommon = Mats("Common", 1);
    f.materialRare = Mats("Rare", 1);
    f.materialVeryRare = Mats("VeryRare", 1);
    Enable(f);
    std::map<std::string, int> seen;
    for (size_t i = 0; i < f.asteroids().size(); ++i) {
        const std::string name = MaterialName(f, i);
        // Cuts the index digit off, so VeryCommon1 counts as VeryCommon.
        ++seen[name.substr(0, name.size() - 1)];
    }
    EXPECT_NEAR(seen["VeryRare"] / 3000.0, 0.06, 0.03);
    EXPECT_NEAR(seen["Rare"] / 3000.0, 0.15, 0.04);
    // The bounds are wider than in the direct test because there are only 3000 samples: the
    // deviation for 0.30 is about 0.0084, and six of these give 0.05.
    EXPECT_NEAR(seen["Common"] / 3000.0, 0.30, 0.05);
    EXPECT_NEAR(seen["VeryCommon"] / 3000.0, 0.49, 0.05);
}

// A second generator with the same seed repeats the draws that the field made: template, position,
// class, material, scale, three angles, spin speed and axis, drift speed and axis. One draw added,
// dropped or moved in the spawn shifts the values after it, so this test must change together with
// that order.
TEST_F(AsteroidFieldTest, ASpawnDrawsItsRandomValuesInTheirOrder) {
    // Only this template has a collider, which later shows which of the two was picked.
    SceneObject& rock = Rock(/*collider=*/true);
    SceneObject& other = Rock();
    AsteroidField& f = Field(rock, 1);
    f.prefabAsteroids.emplace_back(other);
    f.materialCommon = Mats("Common", 3);
    f.range = 1000;
    f.minAsteroidScale = 2;
    f.maxAsteroidScale = 4;
    f.scaleMultiplier = 10;
    f.minAsteroidRotationSpeed = 5;
    f.maxAsteroidRotationSpeed = 50;
    f.rotationSpeedMultiplier = 2;
    f.minAsteroidDriftSpeed = 1;
    f.maxAsteroidDriftSpeed = 3;
    f.driftSpeedMultiplier = 0.5f;
    f.polyCount = PolyCount::MEDIUM;
    f.polyCountCollider = PolyCount::HIGH;
    // The field is both moved and turned. The expected position adds the offset unrotated, and the
    // expected rotation leaves out the 30 degrees, so only the field's position matters to a
    // spawn.
    f.object().transform().SetPosition(Vector3(100, 0, 0));
    f.object().transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    Enable(f);
    ASSERT_EQ(f.asteroids().size(), 1u);

    // The replay begins at the first draw, so the set-up above must not draw from the world's
    // generator before Enable().
    engine::Random r(kSeed);
    const int index = r.Range(0, 2);
    const Vector3 u = r.InsideUnitSphere();
    // The table holds 50 and 100 here, so t = 50 is still Common and t = 51 is VeryCommon.
    const int t = r.Range(0, 100);
    const std::string rarity = t <= 50 ? "Common" : "VeryCommon";
    // The upper bound is the size of the chosen class's array, so the class must be known before
    // this draw.
    const int m = r.Range(0, rarity == "Common" ? 3 : 2);
    const float s = r.Range(2.0f, 4.0f) * 10;
    const int x = r.Range(0, 360), y = r.Range(0, 360), z = r.Range(0, 360);
    const float spin = r.Range(5.0f, 50.0f) * 2;
    // Separate declarations run from left to right. As arguments of one Vector3 constructor call,
    // the three draws would have no fixed order in C++.
    const float a = r.Range(0.0f, 1.0f), b = r.Range(0.0f, 1.0f), c = r.Range(0.0f, 1.0f);
    const float drift = r.Range(1.0f, 3.0f) * 0.5f;
    const float d = r.Range(0.0f, 1.0f), e = r.Range(0.0f, 1.0f), g = r.Range(0.0f, 1.0f);

    SceneObject& made = At(f, 0);
    EXPECT_EQ(made.GetComponent<engine::MeshCollider>() != nullptr, index == 0) << "template " << index;
    // Spawns fill a sphere of 0.95 times the range: 1000 * 0.95 = 950.
    EXPECT_TRUE(Near(made.transform().position(), Vector3(100, 0, 0) + u * 950));
    EXPECT_EQ(MaterialName(f, 0), rarity + std::to_string(m));
    EXPECT_TRUE(Near(made.transform().localScale(), Vector3(s, s, s), 1e-4f));
    EXPECT_LT(engine::Quaternion::Angle(made.transform().rotation(),
                                        engine::Quaternion::Euler(float(x), float(y), float(z))),
              0.01f);
    const Asteroid& rockAsteroid = *made.GetComponent<Asteroid>();
    EXPECT_FLOAT_EQ(rockAsteroid.rotationSpeed, spin);
    EXPECT_TRUE(Near(rockAsteroid.rotationalAxis, Vector3(a, b, c), 1e-6f));
    EXPECT_FLOAT_EQ(rockAsteroid.driftSpeed, drift);
    EXPECT_TRUE(Near(rockAsteroid.driftAxis, Vector3(d, e, g), 1e-6f));
    // Mesh levels: the visible mesh at MEDIUM, the mesh collider's (when there is one) at HIGH.
    EXPECT_EQ(rockAsteroid.polyCount, PolyCount::MEDIUM);
    EXPECT_EQ(made.GetComponent<engine::MeshHolder>()->sharedMesh.get(), meshes[1]);
    if (auto* mc = made.GetComponent<engine::MeshCollider>()) {
        EXPECT_EQ(rockAsteroid.polyCountCollider, PolyCount::HIGH);
        EXPECT_EQ(mc->sharedMesh.get(), meshes[2]);
    }
}

TEST_F(AsteroidFieldTest, OnlyAsteroidsBeyondRangeAreRecycledToTheSpawnSphere) {
    AsteroidField& f = Field(Rock(), 2);
    f.range = 100;
    f.maxAsteroidRotationSpeed = 0;
    // The checks below compare positions with a tolerance of zero, so drift must not move the
    // asteroids between frames.
    f.maxAsteroidDriftSpeed = 0;
    Enable(f);
    Frame();  // the asteroids take their own material instances
    engine::Transform& inside = At(f, 0).transform();
    engine::Transform& beyond = At(f, 1).transform();
    // Exactly at the range counts as inside, while 100.01 is beyond it.
    inside.SetPosition(Vector3(0, 0, 100));
    beyond.SetPosition(Vector3(0, 100.01f, 0));
    const Vector3 oldScale = beyond.localScale();
    const engine::Quaternion oldTurn = beyond.rotation();
    const std::string material = MaterialName(f, 1);
    Frame();
    EXPECT_TRUE(Near(inside.position(), Vector3(0, 0, 100), 0));
    // Recycling puts the asteroid on the surface of the sphere, 100 * 0.95 = 95 from the centre,
    // whereas a first spawn may land anywhere within it.
    EXPECT_NEAR(beyond.position().Magnitude(), 95, 1e-3f);
    EXPECT_NE(beyond.localScale(), oldScale);
    EXPECT_GT(engine::Quaternion::Angle(beyond.rotation(), oldTurn), 0.01f);
    // Scale and rotation are drawn again, but the material is kept.
    EXPECT_EQ(MaterialName(f, 1), material);

    // The field's current position is the centre: moving the field pulls the asteroids along.
    f.respawnIfOutOfRange = false;
    // The asteroid is now about 1005 from the centre, far beyond the range of 100, so only the
    // switch keeps it in place.
    f.object().transform().SetPosition(Vector3(1000, 0, 0));
    Frame();
    EXPECT_TRUE(Near(inside.position(), Vector3(0, 0, 100), 0)) << "not recycled when switched off";
    f.respawnIfOutOfRange = true;
    Frame();
    EXPECT_NEAR((inside.position() - Vector3(1000, 0, 0)).Magnitude(), 95, 1e-3f);
}

TEST_F(AsteroidFieldTest, ADestroyedAsteroidIsReplacedOnTheSpawnSphereInTheSamePass) {
    AsteroidField& f = Field(Rock(), 3);
    f.range = 200;
    f.maxAsteroidDriftSpeed = 0;
    Enable(f);
    const Ref<engine::Transform> keep0 = f.asteroids()[0], keep2 = f.asteroids()[2];
    world->Destroy(At(f, 1));
    Frame();  // the destruction takes effect at the end of this frame
    // The dead entry still counts towards the size here, so At(f, 1) must not be used until the
    // next pass has removed it.
    ASSERT_EQ(f.asteroids().size(), 3u);
    Frame();  // the entry is removed and a new asteroid spawned, in this pass
    ASSERT_EQ(f.asteroids().size(), 3u);
    EXPECT_EQ(f.asteroids()[0], keep0);
    // Removal closes the gap and keeps the order, so the former third entry moves up to index 1
    // and the replacement is appended at the end.
    EXPECT_EQ(f.asteroids()[1], keep2);
    EXPECT_NEAR(f.asteroids()[2]->position().Magnitude(), 190, 1e-3f);

    // Without respawning the list just shrinks.
    f.respawnDestroyedAsteroids = false;
    world->Destroy(At(f, 0));
    // One frame lets the destruction take effect, and the pass in the next one drops the entry.
    Frames(2);
    EXPECT_EQ(f.asteroids().size(), 2u);
}

TEST_F(AsteroidFieldTest, DisableHidesAndEnableShowsTheSameAsteroidsAndTopsUp) {
    AsteroidField& f = Field(Rock(), 4);
    f.maxAsteroidDriftSpeed = 0;
    Enable(f);
    Frame();
    const auto before = f.asteroids();
    std::vector<Vector3> where;
    for (const auto& t : before)
        where.push_back(t->position());
    f.object().SetActive(false);
    for (const auto& t : before)
        EXPECT_FALSE(t->object().activeSelf());
    // Raised while the field is off, so the enable has to show the four hidden asteroids and spawn
    // just one more.
    f.maxAsteroids = 5;
    Enable(f);
    ASSERT_EQ(f.asteroids().size(), 5u);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(f.asteroids()[i], before[i]);
        EXPECT_TRUE(before[i]->object().activeSelf());
        EXPECT_TRUE(Near(before[i]->position(), where[i], 0));
    }
}

TEST_F(AsteroidFieldTest, FadeSettingsReachTheFirstFilledAsteroidsAndOneOriginGoesOnTheMainCamera) {
    // The camera has to exist before the field is enabled and run, since the origin component is
    // expected on it.
    engine::Camera& main = MainCamera();
    AsteroidField& f = Field(Rock(), 5);
    f.range = 3000;
    f.distanceFade = 0.5f;
    f.fadeAsteroidsFalloffExponent = 2.5f;
    Enable(f);
    Frames(2);
    EXPECT_EQ(world->FindAll<AsteroidFadeOrigin>().size(), 1u);
    EXPECT_NE(main.GetComponent<AsteroidFadeOrigin>(), nullptr);
    for (size_t i = 0; i < 5; ++i) {
        const Material& m = *At(f, i).GetComponent<Asteroid>()->material();
        EXPECT_EQ(m.shader()->name, "Nebrix/NX_AsteroidFade");
        // The inner radius is range * distanceFade, 3000 * 0.5 = 1500, and the outer radius is the
        // range itself.
        EXPECT_FLOAT_EQ(m.GetFloat("_InnerRadius"), 1500);
        EXPECT_FLOAT_EQ(m.GetFloat("_OuterRadius"), 3000);
        EXPECT_FLOAT_EQ(m.GetFloat("_FadeFalloffExp"), 2.5f);
        // Its own instance: the shared very common materials are untouched.
        EXPECT_NE(&m, f.materialVeryCommon[0].get());
        EXPECT_NE(&m, f.materialVeryCommon[1].get());
    }
    EXPECT_FALSE(f.materialVeryCommon[0]->shader());
    const engine::Vector4 origin = engine::Shader::GetGlobalVector(*world, "_AsteroidOrigin");
    EXPECT_EQ(origin, engine::Vector4(5, 6, 7, 0));
    main.transform().SetPosition(Vector3(-1, 0, 2));
    // One frame is enough for the global vector to follow the camera, so it is not just set once
    // at the start.
    Frame();
    EXPECT_EQ(engine::Shader::GetGlobalVector(*world, "_AsteroidOrigin"), engine::Vector4(-1, 0, 2, 0));

    // Without fading: the plain shader, and no origin needed.
    AsteroidField& g = Field(Rock(), 2);
    g.fadeAsteroids = false;
    Enable(g);
    Frame();
    EXPECT_EQ(At(g, 0).GetComponent<Asteroid>()->material()->shader()->name, "Nebrix/NX_Asteroid");
    EXPECT_EQ(world->FindAll<AsteroidFadeOrigin>().size(), 1u);
}

TEST_F(AsteroidFieldTest, PhysicsAsteroidsGetMassVelocityAndSpinOrAWarning) {
    AsteroidField& f = Field(Rock(false, /*body=*/true), 3);
    f.isRigidbody = true;
    f.mass = 10;
    // Equal bounds take the chance out of the draw: the speed is 5 * 2 = 10 along the asteroid's
    // own forward, whatever its rotation.
    f.minAsteroidVelocity = 5;
    f.maxAsteroidVelocity = 5;
    f.velocityMultiplier = 2;
    f.minAsteroidAngularVelocity = 1;
    f.maxAsteroidAngularVelocity = 1;
    Enable(f);
    for (size_t i = 0; i < 3; ++i) {
        SceneObject& o = At(f, i);
        auto* body = o.GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        // Mass grows with the drawn scale; a scale of 3 would give 30.
        EXPECT_FLOAT_EQ(body->mass, o.transform().localScale().x * 10);
        EXPECT_TRUE(Near(body->velocity(), o.transform().forward() * 10, 1e-3f));
        const Vector3 w = body->angularVelocity();
        EXPECT_TRUE(w.x >= 0 && w.y >= 0 && w.z >= 0) << "spin axes lie in the positive octant";
        EXPECT_FLOAT_EQ(o.GetComponent<Asteroid>()->rotationSpeed, 0) << "no kinematic spin";
    }

    AsteroidField& g = Field(Rock(), 2);
    g.isRigidbody = true;
    Enable(g);
    // The warning comes once for each asteroid spawned without a body, not once for the field.
    EXPECT_EQ(Warnings(), 2);
    EXPECT_TRUE(
        LogHas(engine::LogLevel::Warning,
               "AsteroidField is set to spawn rigidbody asterodids but one or more asteroid prefabs do not "
               "have rigidbody component attached."));

    // Kinematic asteroids lose the template's body at the end of the frame.
    AsteroidField& k = Field(Rock(false, true), 1);
    Enable(k);
    // Removal is deferred, so the body can still be found directly after the spawn.
    EXPECT_NE(At(k, 0).GetComponent<engine::RigidBody>(), nullptr);
    Frame();
    EXPECT_EQ(At(k, 0).GetComponent<engine::RigidBody>(), nullptr);
}

TEST_F(AsteroidFieldTest, AsteroidSpinsAboutItsOwnAxesAndDriftsInWorldSpace) {
    SceneObject& o = Make("Rock");
    o.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    auto& a = o.AddComponent<Asteroid>();
    a.rotationSpeed = 30;
    a.rotationalAxis = Vector3(1, 0, 0);
    a.driftSpeed = 2;
    a.driftAxis = Vector3(0, 0, 1);
    Frame(0.5f);  // start
    Frame(0.5f);
    Frame(0.5f);
    // The expected motion amounts to one second: 2 units along world z. Drift along the rock's own
    // z would have gone along x, because the rock is turned by 90 degrees.
    EXPECT_TRUE(Near(o.transform().position(), Vector3(0, 0, 2), 1e-4f));
    // The 30 degrees of spin stand on the right of the product, which applies them about the
    // rock's own x axis; the other order would turn it about the world's.
    const engine::Quaternion expected =
        engine::Quaternion::Euler(0, 90, 0) * engine::Quaternion::Euler(30, 0, 0);
    EXPECT_LT(engine::Quaternion::Angle(o.transform().rotation(), expected), 0.01f);
}

TEST_F(AsteroidFieldTest, SetPolyCountSwapsMeshesAndStoresUnknownLevels) {
    SceneObject& t = Rock(/*collider=*/true);
    SceneObject& o = *world->Instantiate(&t);
    auto& a = *o.GetComponent<Asteroid>();
    auto& holder = *o.GetComponent<engine::MeshHolder>();
    auto& collider = *o.GetComponent<engine::MeshCollider>();
    a.SetPolyCount(PolyCount::LOW);
    EXPECT_EQ(holder.sharedMesh.get(), meshes[0]);
    EXPECT_EQ(a.polyCount, PolyCount::LOW);
    // With true as the second argument only the collider's mesh changes, and the visible one stays
    // at LOW.
    a.SetPolyCount(PolyCount::MEDIUM, true);
    EXPECT_EQ(collider.sharedMesh.get(), meshes[1]);
    EXPECT_EQ(holder.sharedMesh.get(), meshes[0]);
    // 7 is no declared level: the number is stored, yet the visible mesh stays as it was.
    a.SetPolyCount(static_cast<PolyCount>(7));
    EXPECT_EQ(static_cast<int>(a.polyCount), 7);
    EXPECT_EQ(holder.sharedMesh.get(), meshes[0]);
}

}  // namespace
