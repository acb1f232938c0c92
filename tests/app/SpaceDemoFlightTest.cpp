// The SpaceDemo ship flown end to end through the runner with the shipped input script
// (content/demo/space-flight.json): thrusters, a volley, a roll, then Space into warp with the right-Shift
// ultra stage, and out again. Timed dumps of the live scene show each stage.
#include <string>

#include "tests/app/RunnerFixture.h"

namespace {

using kosmara::app::PlayOptions;

class SpaceDemoFlightTest : public kosmara::testing::RunnerFixture {
protected:
    static const Json& Object(const Json& dump, const std::string& path) {
        if (const Json* o = FindObject(dump, path)) return *o;
        static const Json none;
        ADD_FAILURE() << "no object " << path;
        return none;
    }
    static const Json& Fields(const Json& object, const std::string& type) {
        for (const Json& c : object["components"])
            if (c["type"] == type) return c["fields"];
        static const Json none;
        ADD_FAILURE() << "no " << type << " on " << object["path"];
        return none;
    }
    static int Count(const Json& dump, const std::string& name) {
        int n = 0;
        for (const Json& o : dump["objects"])
            n += o["name"] == name;
        return n;
    }
};

TEST_F(SpaceDemoFlightTest, TheShipFliesIntoWarpAndOutAgain) {
    PlayOptions o = SceneOptions("SpaceDemo", 16);
    o.inputFile = DemoScript("space-flight.json");
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1;
    const Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.errors, 0) << r.err;
    EXPECT_EQ(r.summary.warnings, 0) << r.err;

    const std::string warp = "Vantrel.Kosmara.TravelWarp";
    auto state = [&](int s) { return Fields(Object(DumpAt(s), "Spaceship"), warp)["warpState"]; };
    auto z = [&](int s) { return Object(DumpAt(s), "Spaceship")["position"][2].get<double>(); };

    // Fire1 from 0.5 s: the ship accelerates along its nose; the volley at 1 s is two shots.
    EXPECT_GT(z(2), 5.0);
    EXPECT_EQ(Count(DumpAt(2), "LaserShot"), 2);
    EXPECT_EQ(state(3), "NONE");
    // The roll to the right and back left turned the ship.
    EXPECT_NE(Object(DumpAt(3), "Spaceship")["euler"][2].get<double>(), 0.0);
    // Space from 4 s to 10 s: up to full warp, the background camera nudged forward.
    EXPECT_EQ(state(5), "ACCELERATE");
    EXPECT_EQ(state(8), "WARP");
    EXPECT_GT(Object(DumpAt(8), "SpaceCamera")["position"][2].get<double>(),
              Object(DumpAt(4), "SpaceCamera")["position"][2].get<double>());
    // Released: it runs down and ends; the thrusters stop with Space, as Fire1 is no longer held.
    EXPECT_EQ(state(11), "DECELERATE");
    EXPECT_EQ(state(15), "NONE");
    EXPECT_EQ(Fields(Object(DumpAt(15), "Spaceship/ThrusterLeft"), "Light")["intensity"], 0.0);
    // The second volley at 12 s.
    EXPECT_EQ(Count(DumpAt(13), "LaserShot"), 2);
    EXPECT_GT(z(16), z(10));
}

}  // namespace
