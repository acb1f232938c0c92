// Spaceship: set-up reports, volleys from the mount points, thrusters under Fire1 and Space, the warp's
// idle, warp and ultra values, and the steering torques in the ship's own axes.
#include "scenery/Spaceship.h"

#include "SceneryTestSupport.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "scenery/LaserShot.h"
#include "scenery/TravelWarp.h"

using engine::Key;
using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using kosmara::testing::Near;
using namespace Vantrel::Kosmara;

namespace {

// Builds a ship in a test world, drives it with simulated keys, buttons and axes, and checks what
// the next frames leave behind in shots, sounds, thrusters, warp values, spin or the log. Ship()
// wires the parts together and stores pointers to them in the fixture, which the checking helpers
// then read. Public fields of the ship have to be set between Ship() and the first Frame(),
// because set-up happens there. After that each test changes the input, runs a frame and looks, as
// a press or release is only noticed when a frame runs.
class SpaceshipTest : public kosmara::testing::SceneryTest {
protected:
    // A ship of mass 2 with two thrusters, a shot template, a laser sound, two warp flames, an ultra
    // effect and its sound; with a TravelWarp unless `warp` is false. Set-up runs in the first frame.
    Spaceship& Ship(bool warp = true) {
        shotTemplate = &Template("LaserShot");
        shotTemplate->AddComponent<LaserShot>();
        ship = &Make("Ship");
        body = &ship->AddComponent<engine::RigidBody>();
        // A mass other than 1 makes the mass factor visible in the torque test. Without drag, the
        // spin after one physics step is exactly torque / inertia * step.
        body->mass = 2;
        body->useGravity = false;
        body->angularDrag = 0;
        ship->AddComponent<engine::BoxCollider>().size = Vector3(2, 2, 2);
        laserAudio = &ship->AddComponent<engine::AudioSource>();
        if (warp) {
            travelWarp = &ship->AddComponent<TravelWarp>();
            // These two differ from the idle 0.5 and 0.2, so a test can tell values restored from
            // set-up apart from idle ones.
            travelWarp->visualTextureSpeed = 0.9f;
            travelWarp->visualWarpEffectMagnitude = 0.35f;
        }
        Spaceship& s = ship->AddComponent<Spaceship>();
        for (const char* name : {"ThrusterLeft", "ThrusterRight"}) {
            SceneObject& nozzle = Make(name, ship);
            nozzle.AddComponent<engine::Light>();
            nozzle.AddComponent<engine::ParticleSystem>().emission.enabled = false;
            s.thrusters.push_back(&nozzle.AddComponent<Thruster>());
        }
        for (const char* name : {"FlameLeft", "FlameRight"}) {
            SceneObject& f = Make(name, ship);
            auto& ps = f.AddComponent<engine::ParticleSystem>();
            // Nothing plays by itself, so a flame seen emitting later was started by the ship.
            ps.playOnAwake = false;
            s.warpFlames.push_back(&ps);
        }
        SceneObject& ultra = Make("WarpUltra", ship);
        auto& ups = ultra.AddComponent<engine::ParticleSystem>();
        ups.playOnAwake = false;
        s.warpUltra = &ups;
        ultraAudio = &ultra.AddComponent<engine::AudioSource>();
        ultraAudio->playOnAwake = false;
        ultraAudio->SetClip(&world->CreateAsset<engine::AudioClip>("Roar", 4.0f));
        s.audioSourceWarpUltra = ultraAudio;
        s.laserShotPrefab = &shotTemplate->transform();
        s.soundEffectFire = &world->CreateAsset<engine::AudioClip>("Volley", 0.5f);
        s.audioSourceLaser = laserAudio;
        return s;
    }
    // Returns the common state of the thrusters and fails the test if they disagree: one on and
    // one off gives all = false, any = true. An empty list fails too, since all stays true and any
    // false.
    bool ThrustersOn(const Spaceship& s) const {
        bool all = true, any = false;
        for (const auto& t : s.thrusters) {
            all = all && t->isActive();
            any = any || t->isActive();
        }
        EXPECT_EQ(all, any) << "thrusters switch together";
        return all;
    }
    // Needs Ship(true) and a warp material; neither pointer is checked here.
    float WarpFloat(const char* name) const { return travelWarp->material()->GetFloat(name); }
    // Brightness, speed, strength and add-on as the warp holds them.
    void ExpectWarp(float brightness, float speed, float strength, float addon, const char* when) {
        // A fatal failure only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_NE(travelWarp->material(), nullptr) << when;
        EXPECT_FLOAT_EQ(WarpFloat("_WarpBrightness"), brightness) << when;
        EXPECT_FLOAT_EQ(WarpFloat("_WarpSpeed"), speed) << when;
        EXPECT_FLOAT_EQ(WarpFloat("_WarpStrength"), strength) << when;
        EXPECT_FLOAT_EQ(travelWarp->ultraSpeedAddon(), addon) << when;
    }
    engine::Input& In() { return world->input(); }

    // Ship() fills these pointers and the fixture does not own what they point to. They stay null
    // in a test that builds its own object.
    SceneObject* shotTemplate = nullptr;
    SceneObject* ship = nullptr;
    engine::RigidBody* body = nullptr;
    engine::AudioSource* laserAudio = nullptr;
    engine::AudioSource* ultraAudio = nullptr;
    // Also null after Ship(false), so WarpFloat and ExpectWarp can't be used there.
    TravelWarp* travelWarp = nullptr;
};

// Expects three errors in all: one for each of two empty slots and one for the body.
TEST_F(SpaceshipTest, SetUpReportsEveryEmptyThrusterSlotAndAMissingBody) {
    SceneObject& o = Make("Wreck");
    Spaceship& s = o.AddComponent<Spaceship>();
    EXPECT_EQ(s.rollRate, 100.0f);
    EXPECT_EQ(s.yawRate, 30.0f);
    EXPECT_EQ(s.pitchRate, 100.0f);
    // Grows the list with empty slots, which is what set-up has to report.
    s.thrusters.resize(2);
    // Steering, thrusters and warp are all requested over five frames, so a complaint repeated per
    // frame would push the count above 3.
    In().SetAxis("Horizontal", 1);
    In().PressButton("Fire1");
    In().PressKey(Key::Space);
    Frames(5);
    EXPECT_EQ(Errors(), 3) << LogText();
    const std::string slots =
        "Thruster array not properly configured. Attach thrusters to the game object and link them to the "
        "Thrusters array.";
    int slotErrors = 0;
    // Each matching entry adds 1, as the bool converts to an int.
    for (const engine::LogEntry& e : world->log().Entries())
        slotErrors += e.level == engine::LogLevel::Error && e.message.find(slots) != std::string::npos;
    EXPECT_EQ(slotErrors, 2);
    EXPECT_TRUE(
        LogHas(engine::LogLevel::Error,
               "Spaceship has no rigidbody - the thruster scripts will fail. Add rigidbody component to the "
               "spaceship."));
}

TEST_F(SpaceshipTest, Fire2FiresOneShotFromEachMountPointWithOneVolleySound) {
    Spaceship& s = Ship();
    s.weaponMountPoints = {Vector3(-2, 0, 3), Vector3(2, 0, 3), Vector3(0, 1, 5)};
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // Worked for the first mount point (-2, 0, 3): -2 along right is +2 in z and 3 along forward
    // is +3 in x, giving (103, 0, 2). Were the scale of 4 applied, it would be (112, 0, 8).
    ship->transform().SetPositionAndRotation(Vector3(100, 0, 0), turn);
    ship->transform().SetLocalScale(Vector3(4, 4, 4));  // muzzle offsets are not scaled
    Frame();
    In().PressButton("Fire2");
    Frame();
    const auto shots = world->FindAll<LaserShot>();
    // The template carries a LaserShot too but is not counted. The size must hold before the loop
    // indexes the shots, which are expected in mount point order.
    ASSERT_EQ(shots.size(), 3u);
    // right = -z, up = +y, forward = +x after the turn
    const Vector3 expected[3] = {Vector3(103, 0, 2), Vector3(103, 0, -2), Vector3(105, 1, 0)};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(shots[i]->transform().position(), expected[i])) << i;
        EXPECT_TRUE(shots[i]->transform().rotation().ApproxEqual(turn)) << i;
        EXPECT_EQ(shots[i]->firedBy(), &ship->transform()) << i;
    }
    EXPECT_EQ(laserAudio->oneShotCount(), 1);
    Frames(3);  // held: no more volleys
    EXPECT_EQ(laserAudio->oneShotCount(), 1);
    // The release gets a frame of its own, so that the next press is a new edge and fires again.
    In().ReleaseButton("Fire2");
    Frame();
    In().PressButton("Fire2");
    Frame();
    EXPECT_EQ(laserAudio->oneShotCount(), 2);  // overlapping the first
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(SpaceshipTest, WithoutAFireSoundVolleysAreSilent) {
    Spaceship& s = Ship();
    s.weaponMountPoints = {Vector3(0, 0, 3)};
    // Takes away the clip Ship() assigned; the shot must still appear.
    s.soundEffectFire = nullptr;
    Frame();
    In().PressButton("Fire2");
    Frame();
    EXPECT_EQ(world->FindAll<LaserShot>().size(), 1u);
    EXPECT_EQ(laserAudio->oneShotCount(), 0);
}

TEST_F(SpaceshipTest, Fire1HeldKeepsTheThrustersOnAcrossSpace) {
    Spaceship& s = Ship();
    Frame();
    EXPECT_FALSE(ThrustersOn(s));
    In().PressButton("Fire1");
    Frame();
    EXPECT_TRUE(ThrustersOn(s));
    In().PressKey(Key::Space);
    Frames(3);
    EXPECT_TRUE(ThrustersOn(s));
    // Letting go of Space must not switch off thrusters that Fire1 still asks for.
    In().ReleaseKey(Key::Space);
    Frames(3);
    EXPECT_TRUE(ThrustersOn(s));
    In().ReleaseButton("Fire1");
    Frame();
    EXPECT_FALSE(ThrustersOn(s));

    // Space alone runs them while held.
    In().PressKey(Key::Space);
    Frame();
    EXPECT_TRUE(ThrustersOn(s));
    EXPECT_TRUE(s.warpFlames[0]->isEmitting());
    EXPECT_TRUE(travelWarp->Warp());
    In().ReleaseKey(Key::Space);
    Frame();
    EXPECT_FALSE(ThrustersOn(s));
    EXPECT_FALSE(s.warpFlames[1]->isEmitting());
    EXPECT_FALSE(travelWarp->Warp());
}

TEST_F(SpaceshipTest, TheUltraStageRunsWhileRightShiftIsDownInsideAWarp) {
    Spaceship& s = Ship();
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(1, 0.5f, 0.2f, 0, "idle"));
    // Space gets its own frame first, because the ultra stage starts on a RightShift press that
    // falls inside a running warp.
    In().PressKey(Key::Space);
    Frame();
    In().PressKey(Key::RightShift);
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(2, 4, 1, 60, "shift down"));
    EXPECT_TRUE(s.warpUltra->isPlaying());
    EXPECT_TRUE(ultraAudio->isPlaying());
    // The values are set, not added up: after three more frames the add-on is still 60.
    Frames(3);
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(2, 4, 1, 60, "shift held"));
    // Space stays down, so this ends the ultra stage but not the warp.
    In().ReleaseKey(Key::RightShift);
    Frame();
    // The values the warp had at the ship's set-up.
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(1, 0.9f, 0.35f, 0, "shift up"));
    // Only the end of emission is claimed here, not that the effect has stopped playing.
    EXPECT_FALSE(s.warpUltra->isEmitting());
    In().ReleaseKey(Key::Space);
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(1, 0.5f, 0.2f, 0, "space up"));
    EXPECT_FALSE(travelWarp->Warp());
}

TEST_F(SpaceshipTest, RightShiftWithoutSpaceStartsNothingOfTheUltraStage) {
    Spaceship& s = Ship();
    Frame();
    In().PressKey(Key::RightShift);
    Frame();
    EXPECT_FALSE(s.warpUltra->isPlaying());
    EXPECT_FALSE(ultraAudio->isPlaying());
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(1, 0.5f, 0.2f, 0, "shift without space"));
    // Shift already down when Space comes: no edge inside the warp, so no ultra stage either.
    In().PressKey(Key::Space);
    // Covers the frame of the Space press and one with both keys held. The values stay idle, so
    // Space alone does not change them.
    Frames(2);
    EXPECT_FALSE(s.warpUltra->isPlaying());
    ASSERT_NO_FATAL_FAILURE(ExpectWarp(1, 0.5f, 0.2f, 0, "space after shift"));
}

TEST_F(SpaceshipTest, WithoutATravelWarpSpaceStillDrivesFlamesThrustersAndTheUltraEffect) {
    Spaceship& s = Ship(false);
    Frame();
    In().PressKey(Key::Space);
    Frame();
    EXPECT_TRUE(ThrustersOn(s));
    EXPECT_TRUE(s.warpFlames[0]->isEmitting());
    In().PressKey(Key::RightShift);
    Frame();
    EXPECT_TRUE(s.warpUltra->isPlaying());
    EXPECT_FALSE(ultraAudio->isPlaying());  // its sound belongs to the warp
    // RightShift is still down, so it is the end of the warp that stops the ultra effect.
    In().ReleaseKey(Key::Space);
    Frame();
    EXPECT_FALSE(s.warpUltra->isEmitting());
    // A ship without a TravelWarp is a valid set-up and logs no error.
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(SpaceshipTest, TorquesAreMassTimesTheRatesInTheShipsOwnAxes) {
    Ship();
    // With the ship turned, a torque applied in world axes would show up in the wrong components
    // below.
    ship->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    world->time().SetFixedDelta(0.02f);
    In().SetAxis("Horizontal", 1);
    In().SetAxis("Vertical", 0.5f);
    // 0.025 holds one step of 0.02 and leaves 0.005; a second step would double the spin.
    Frame(0.025f);  // one physics step
    const Vector3 inertia = body->inertiaTensor();
    // The body's spin is in world axes, so the inverse rotation brings it into the ship's own.
    const Vector3 local = Quaternion::Inverse(ship->transform().rotation()) * body->angularVelocity();
    // Torques: pitch 0.5 * 100 * 2 = 100, yaw 1 * 30 * 2 = 60, roll -1 * 100 * 2 = -200.
    EXPECT_NEAR(local.x, 100 / inertia.x * 0.02f, 1e-3f);
    // For a solid cube of side 2 and mass 2 the inertia is 4/3 about each axis, which would make
    // the three results 1.5, 0.9 and -3.
    EXPECT_NEAR(local.y, 60 / inertia.y * 0.02f, 1e-3f);
    EXPECT_NEAR(local.z, -200 / inertia.z * 0.02f, 1e-3f);
}

}  // namespace
