// The demonstration scenes played end to end through the runner: a scripted input file drives the
// scene, and the dump of the live scene at the end shows what the clicks did.
#include <set>
#include <string>
#include <vector>

#include "tests/app/RunnerFixture.h"

namespace {

using kosmara::app::PlayOptions;

class DemoScenePlayTest : public kosmara::testing::RunnerFixture {
protected:
    // Plays `scene` for `seconds` with the input script `script`; returns the end-of-run dump.
    Json Play(const std::string& scene, double seconds, const std::string& script) {
        Scripted s = PlayScript(scene, seconds, script);
        code = s.run.code;
        errors = s.run.summary.errors;
        stderrText = s.run.err;
        return s.dump;
    }
    // The fields of the first component of `type` on the object at `path`, or null.
    static Json FieldsOf(const Json& dump, const std::string& path, const std::string& type) {
        if (const Json* o = FindObject(dump, path))
            for (const auto& c : (*o)["components"])
                if (c["type"] == type) return c["fields"];
        return nullptr;
    }
    // Paths of the live objects in a dump.
    static std::multiset<std::string> Paths(const Json& dump) {
        std::multiset<std::string> out;
        for (const auto& o : dump["objects"])
            out.insert(o["path"].get<std::string>());
        return out;
    }

    int code = -1;
    int errors = -1;
    std::string stderrText;
};

TEST_F(DemoScenePlayTest, WeaponsRangeClicksFireTheTurretsAndBlowUpTheClickedCrate) {
    // A click on the sky-line, then one on the middle crate (Crate2, at the screen's centre line).
    const Json dump = Play("WeaponsRange", 3, R"([
      {"at": 0.5, "pointer": [20, 20], "press": true},
      {"at": 0.6, "pointer": [20, 20], "press": false},
      {"at": 1.0, "pointer": [960, 490], "press": true},
      {"at": 1.1, "pointer": [960, 490], "press": false}
    ])");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(errors, 0) << stderrText;
    const std::multiset<std::string> paths = Paths(dump);
    EXPECT_EQ(paths.count("TurretShell"), 4u) << "two clicks, two turrets";
    EXPECT_EQ(paths.count("Crate2"), 0u);
    EXPECT_EQ(paths.count("Crate1"), 1u);
    EXPECT_EQ(paths.count("Crate3"), 1u);
    EXPECT_EQ(paths.count("CrateExplosion"), 1u);
}

TEST_F(DemoScenePlayTest, PropsDemoClicksOpenTheContainerThroughItsButtonAndTheCrate) {
    // The viewer walks its circle; at these times the button and the crate lie under these pixels.
    const Json dump = Play("PropsDemo", 4, R"([
      {"at": 1.0, "pointer": [976, 431], "press": true},
      {"at": 1.1, "pointer": [976, 431], "press": false},
      {"at": 2.0, "pointer": [790, 555], "press": true},
      {"at": 2.1, "pointer": [790, 555], "press": false}
    ])");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(errors, 0) << stderrText;
    const Json container = FieldsOf(dump, "Container", "Container_Open_Close");
    const Json crate = FieldsOf(dump, "Crate", "Crate_Open_Close");
    ASSERT_FALSE(container.is_null());
    ASSERT_FALSE(crate.is_null());
    EXPECT_EQ(container["containerAnimSwitch"], 1);
    EXPECT_EQ(crate["crateAnimSwitch"], 1);
}

// Holding W drives the rover forward over the uneven ground; left alone it stays where it landed.
TEST_F(DemoScenePlayTest, RoverDemoDrivesForwardWhileWIsHeld) {
    auto rover = [](const Json& dump, const std::string& path) {
        if (const Json* o = FindObject(dump, path)) return *o;
        ADD_FAILURE() << "no " << path;
        return Json();
    };
    const Json still = Play("RoverDemo", 3, "[]");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(errors, 0) << stderrText;
    const Json start = rover(still, "Rover")["position"];
    EXPECT_NEAR(start[2].get<double>(), 0, 0.5);
    EXPECT_GT(start[1].get<double>(), 0.3);  // on its wheels, not through the ground

    const Json driven = Play("RoverDemo", 3, R"([{"at": 0.5, "hold": "W", "for": 4}])");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(errors, 0) << stderrText;
    const Json end = rover(driven, "Rover")["position"];
    EXPECT_GT(end[2].get<double>(), 5) << "forward";
    EXPECT_NEAR(end[0].get<double>(), 0, 1) << "straight";
    EXPECT_GT(end[1].get<double>(), 0.3);
    // The wheel meshes ride with their wheels.
    const Json wheel = rover(driven, "Rover/FrontLeft/Visual")["position"];
    EXPECT_NEAR(wheel[2].get<double>(), end[2].get<double>() + 1.3, 0.3);
}

// RoverDemo has no on-screen stick: a scripted "Vertical" is the keyboard's axis there, and drives the
// rover as holding W does. A stick axis that no stick of the scene publishes is a warning that says so.
TEST_F(DemoScenePlayTest, RoverDemoDrivesOnAScriptedVerticalAxisAndAStickAxisWithoutAStickIsAWarning) {
    const Json driven = Play("RoverDemo", 3, R"([{"at": 0.5, "axis": "Vertical", "value": 1, "for": 4}])");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(errors, 0) << stderrText;
    const Json* rover = FindObject(driven, "Rover");
    ASSERT_NE(rover, nullptr);
    EXPECT_GT((*rover)["position"][2].get<double>(), 5) << "forward";

    PlayOptions o = SceneOptions("RoverDemo", 1);
    o.quiet = false;
    o.inputFile = Write("input.json", R"([{"at": 0.5, "axis": "Manevra", "value": 1}])");
    const Result r = RunnerFixture::Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.warnings, 1) << r.out;
    EXPECT_NE(r.out.find("no on-screen stick in scene RoverDemo publishes the joystick axis \"Manevra\""),
              std::string::npos)
        << r.out;
}

// The shipped WalkDemo script (content/demo/walk-look.json) walks the first-person viewer forward with W,
// turns it right with the mouse, steps right with D, turns half back and backs off with S.
TEST_F(DemoScenePlayTest, WalkDemoWalksAndTurnsTheViewerAsItsScriptSays) {
    PlayOptions o = SceneOptions("WalkDemo", 8);
    o.inputFile = DemoScript("walk-look.json");
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1;
    const Result r = RunnerFixture::Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.warnings + r.summary.errors, 0) << r.out;
    std::vector<Json> walker(9);  // the viewer's dumped object at each second
    for (int second = 1; second <= 8; ++second) {
        const Json dump = DumpAt(second);
        if (const Json* w = FindObject(dump, "Walker")) walker[second] = *w;
        ASSERT_TRUE(walker[second].is_object()) << "no Walker at " << second << " s";
    }
    auto pose = [&](int second, const char* what) { return walker[second][what]; };
    auto at = [&](int second, int axis) { return pose(second, "position")[axis].get<double>(); };
    auto yaw = [&](int second) { return pose(second, "euler")[1].get<double>(); };
    // W from 0.5 s to 2.5 s: from z = -8, about 8.6 units forward (4 a second once up to speed), straight.
    EXPECT_NEAR(at(4, 2), 0.6, 0.1);
    EXPECT_NEAR(at(4, 0), 0, 0.1);
    EXPECT_NEAR(yaw(2), 0, 0.01);
    // 300 pixels to the right at 3 s: a quarter turn right, eased over a few frames.
    EXPECT_NEAR(yaw(4), 90, 0.01);
    // D from 4 s to 5 s, facing +x: to the right is -z.
    EXPECT_NEAR(at(5, 2) - at(4, 2), -4.0, 0.3);
    EXPECT_NEAR(at(5, 0), at(4, 0), 0.1);
    // 150 pixels back left at 5.5 s, then S from 6 s: backwards along the 45-degree heading.
    EXPECT_NEAR(yaw(6), 45, 0.01);
    const double dx = at(8, 0) - at(6, 0), dz = at(8, 2) - at(6, 2);
    EXPECT_LT(dx, -2.5);
    EXPECT_NEAR(dx, dz, 0.05);
    EXPECT_NEAR(pose(8, "position")[1].get<double>(), 1.7, 1e-4) << "the eye stays at its height";
}

}  // namespace

namespace {

// The input scripts shipped under content/demo, played as the scene notes and `./run demo` play them:
// each runs to its end with no warning and no error.
TEST_F(DemoScenePlayTest, EveryShippedDemoScriptPlaysCleanly) {
    struct Case {
        const char* scene;
        const char* mission;
        const char* script;
        double seconds;
    };
    const Case cases[] = {
        {"WeaponsRange", "", "weapons-range.json", 6}, {"PropsDemo", "", "props-clicks.json", 6},
        {"RoverDemo", "", "rover-drive.json", 12},     {"SpaceDemo", "", "space-flight.json", 16},
        {"SpaceDemo", "", "space-panel.json", 7},      {"Hangar", "", "hangar-keys.json", 30},
        {"WalkDemo", "", "walk-look.json", 8},         {"", "Mission1", "cockpit-view.json", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PlayOptions o = *c.scene ? SceneOptions(c.scene, c.seconds) : MissionOptions(c.mission, c.seconds);
        o.inputFile = DemoScript(c.script);
        const Result r = RunnerFixture::Play(o);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.summary.errors, 0) << r.out;
        EXPECT_EQ(r.summary.warnings, 0) << r.out;
        EXPECT_NEAR(r.summary.gameSeconds, c.seconds, 0.05);
    }
}

}  // namespace
