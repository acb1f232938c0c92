// The "WeaponsRange" scene from content: the turrets track the moving drone and fire on a click, and a
// click on a crate fires the laser cannon at it and replaces the crate by its explosion.
#include <string>

#include "engine/Engine.h"
#include "engine/content/Scenes.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "support/TestWorld.h"
#include "weapons/WeaponTypes.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class WeaponsRangeTest : public kosmara::testing::TestWorld {
protected:
    // The types are registered before Load, so the scene's components can be resolved. The one
    // frame lets the scene start before a test reads it or clicks.
    WeaponsRangeTest() {
        RegisterGameTypes(engine::TypeRegistry::Global());
        RegisterWeaponTypes(engine::TypeRegistry::Global());
        world->scenes().Load("WeaponsRange");
        Frame();
    }
    // The pointer is placed before the press, so the frame sees both together. The button is
    // released only after that frame, and counts taken on return already include what the click
    // spawned.
    void ClickAt(Vector2 p) {
        world->input().SetMousePosition(p);
        world->input().PressMouseButton(0);
        Frame();
        world->input().ReleaseMouseButton(0);
    }
    size_t Count(const std::string& name) const { return world->FindAllByName(name).size(); }
    // Degrees between a turret's nose and the drone, in the turret's plane.
    float TurretError(const std::string& turret) {
        const engine::Transform& t = Get(turret).transform();
        Vector3 to = Get("Drone").transform().position() - t.position();
        // Dropping the height leaves only the heading error, so a drone far above the turret does
        // not count as a miss. The angle is unsigned, from 0 to 180 degrees.
        to.y = 0;
        return Vector3::Angle(t.forward(), to);
    }
};

TEST_F(WeaponsRangeTest, LoadsCleanlyAndTheTurretsTrackTheMovingDrone) {
    EXPECT_EQ(Errors(), 0) << LogText();
    const Vector3 start = Get("Drone").transform().position();
    float worst = 0;
    RunFor(3.0f);  // the turrets swing round from their authored headings
    for (int i = 0; i < 10; ++i) {
        RunFor(1.0f);
        // Keeps the largest error of either turret over ten samples, one per second, so one moment
        // of good aim cannot hide a lag at another.
        worst = std::max({worst, TurretError("Turret1"), TurretError("Turret2")});
    }
    // Without this check a drone standing still would satisfy the tracking limit too.
    EXPECT_GT((Get("Drone").transform().position() - start).Magnitude(), 5.0f) << "the drone moves";
    EXPECT_LT(worst, 30.0f) << "the turrets keep up with it";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(WeaponsRangeTest, AClickAnywhereFiresBothTurrets) {
    ClickAt(Vector2(20, 20));
    EXPECT_EQ(Count("TurretShell"), 2u);
    RunFor(4.5f);
    EXPECT_EQ(Count("TurretShell"), 0u) << "removed after their delay";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(WeaponsRangeTest, AClickOnACrateBlowsItUpAndLeavesTheOthers) {
    // The Refs are taken before the click, since the crate may be gone by the time they are
    // tested.
    Ref<SceneObject> crate(Get("Crate2")), other(Get("Crate1"));
    // This click fires the turrets as well, so the effects are counted by name and the turret
    // shells do not disturb the totals.
    ClickAt(ScreenPoint("Crate2"));
    EXPECT_EQ(Count("LaserBolt"), 1u);
    RunFor(1.5f);
    EXPECT_FALSE(crate);
    EXPECT_TRUE(other);
    EXPECT_EQ(Count("CrateExplosion"), 1u);
    EXPECT_EQ(Count("LaserHit"), 1u);
    EXPECT_EQ(Count("LaserBolt"), 0u);
    EXPECT_EQ(Count("LaserTrail"), 1u) << "the trail fades out in place";
    RunFor(8.0f);
    EXPECT_EQ(Count("CrateExplosion") + Count("LaserHit") + Count("LaserTrail"), 0u) << "effects clean up";
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(WeaponsRangeTest, ADestructibleBarrelWithoutLaserDyingOnlyTakesAnImpact) {
    Ref<SceneObject> barrel(Get("Barrel"));
    ClickAt(ScreenPoint("Barrel"));
    RunFor(1.5f);
    EXPECT_TRUE(barrel);
    // The impact proves that the bolt arrived; otherwise a surviving barrel could just mean a
    // miss.
    EXPECT_EQ(Count("LaserHit"), 1u);
    EXPECT_EQ(Count("CrateExplosion"), 0u);
}

}  // namespace
