// Planet and Moon: defaults move nothing, spin about own axes, a moon's orbit independent of the frame
// rate, and a tilted moon body keeping its tilt relative to the root.
#include "SceneryTestSupport.h"
#include "scenery/Moon.h"
#include "scenery/Planet.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using Vantrel::Kosmara::Moon;
using Vantrel::Kosmara::Planet;

namespace {

class PlanetMoonTest : public kosmara::testing::SceneryTest {
protected:
    // A moon root at the origin with its body "MoonObject" 100 units out along x.
    Moon& MakeMoon(float orbit, float spin, const Quaternion& tilt = Quaternion::identity()) {
        SceneObject& root = Make("MoonRoot");
        SceneObject& body = Make("MoonObject", &root);
        body.transform().SetLocalPosition(Vector3(100, 0, 0));
        body.transform().SetLocalRotation(tilt);
        Moon& m = root.AddComponent<Moon>();
        m.orbitSpeed = orbit;
        m.rotationSpeed = spin;
        return m;
    }
    static engine::Transform& Body(Moon& m) { return *m.transform().Find("MoonObject"); }
};

TEST_F(PlanetMoonTest, DefaultsMoveNothing) {
    Planet& p = MakeWith<Planet>("Planet");
    Moon& m = MakeMoon(0, 0);
    EXPECT_EQ(p.planetRotation, Vector3::zero());
    Moon& fresh = MakeWith<Moon>("Fresh");
    EXPECT_EQ(fresh.orbitSpeed, 0.0f);
    EXPECT_EQ(fresh.rotationSpeed, 0.0f);
    Frames(30);
    EXPECT_TRUE(p.transform().rotation().ApproxEqual(Quaternion::identity()));
    EXPECT_TRUE(m.transform().rotation().ApproxEqual(Quaternion::identity()));
    EXPECT_TRUE(Near(Body(m).position(), Vector3(100, 0, 0)));
}

TEST_F(PlanetMoonTest, PlanetSpinsAboutItsOwnAxesByTheFrameTime) {
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 25.0f}) {
        ResetWorld();
        Planet& p = MakeWith<Planet>("Planet");
        const Quaternion start = Quaternion::Euler(30, 0, 0);
        p.transform().SetRotation(start);
        p.planetRotation = Vector3(0, 20, 0);
        Frame(dt);         // set-up and the first turn
        RunFor(4.0f, dt);  // then the rest of the way
        const float seconds = world->time().now();
        ASSERT_NEAR(seconds, 4.0f + dt, 1e-3f);
        // About its own (tilted) up axis, not the world's, by game time whatever the frame rate.
        EXPECT_TRUE(
            p.transform().rotation().ApproxEqual(start * Quaternion::Euler(0, 20 * seconds, 0), 0.05f))
            << dt;
    }
}

TEST_F(PlanetMoonTest, AMoonAt36DegreesPerSecondCompletesAnOrbitIn10SecondsAtAnyFrameRate) {
    for (float dt : {1.0f / 60.0f, 1.0f / 25.0f}) {
        ResetWorld();
        Moon& m = MakeMoon(36, 0);
        const int frames = static_cast<int>(std::lround(5.0f / dt));
        Frames(frames, dt);  // half an orbit
        EXPECT_TRUE(Near(Body(m).position(), Vector3(-100, 0, 0), 0.05f)) << dt;
        Frames(frames, dt);
        EXPECT_TRUE(Near(Body(m).position(), Vector3(100, 0, 0), 0.05f)) << dt;
        EXPECT_TRUE(m.transform().rotation().ApproxEqual(Quaternion::identity(), 0.05f)) << dt;
    }
}

// A tilted root (the scene's moon leans 6 degrees) orbits about its own up axis, so the body stays in the
// root's tilted plane instead of the world's horizontal one.
TEST_F(PlanetMoonTest, ATiltedRootOrbitsAboutItsOwnAxis) {
    const Quaternion tilt = Quaternion::Euler(0, 0, 30);
    Moon& m = MakeMoon(36, 0);
    m.transform().SetRotation(tilt);
    Frames(150);  // 2.5 s: a quarter orbit
    const float seconds = world->time().now();
    const Quaternion expected = tilt * Quaternion::Euler(0, 36 * seconds, 0);
    EXPECT_TRUE(m.transform().rotation().ApproxEqual(expected, 1e-3f));
    EXPECT_TRUE(Near(Body(m).position(), expected * Vector3(100, 0, 0), 0.05f));
    // The orbit's plane is the root's own: the body is always 0 along the tilted up axis.
    EXPECT_NEAR(Vector3::Dot(Body(m).position(), tilt * Vector3::up()), 0.0f, 1e-3f);
}

TEST_F(PlanetMoonTest, TheMoonBodySpinsAboutItsOwnUpAndKeepsItsTiltRelativeToTheRoot) {
    const Quaternion tilt = Quaternion::Euler(0, 0, 25);
    Moon& m = MakeMoon(36, 90, tilt);
    Frames(60);  // one second
    const float seconds = world->time().now();
    EXPECT_TRUE(Body(m).localRotation().ApproxEqual(tilt * Quaternion::Euler(0, 90 * seconds, 0), 0.05f));
    EXPECT_TRUE(m.transform().rotation().ApproxEqual(Quaternion::Euler(0, 36 * seconds, 0), 0.05f));
    EXPECT_TRUE(Body(m).rotation().ApproxEqual(
        Quaternion::Euler(0, 36 * seconds, 0) * tilt * Quaternion::Euler(0, 90 * seconds, 0), 0.05f));
}

TEST_F(PlanetMoonTest, AMoonWithoutItsBodyStillTurnsItsRootAndChildren) {
    SceneObject& root = Make("MoonRoot");
    SceneObject& other = Make("Rock", &root);
    other.transform().SetLocalPosition(Vector3(0, 0, 50));
    SceneObject& deep = Make("Holder", &root);
    Make("MoonObject", &deep);  // not a direct child: not the body
    Moon& m = root.AddComponent<Moon>();
    m.orbitSpeed = 90;
    m.rotationSpeed = 500;
    Frames(60);
    EXPECT_TRUE(Near(other.transform().position(), Vector3(50, 0, 0), 0.5f));
    EXPECT_TRUE(deep.transform().GetChild(0)->localRotation().ApproxEqual(Quaternion::identity()));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
