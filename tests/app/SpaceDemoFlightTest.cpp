// The SpaceDemo ship flown end to end through the runner with the shipped input script
// (content/demo/space-flight.json): thrusters, a volley, a roll, then Space into warp with the right-Shift
// ultra stage, and out again. Timed dumps of the live scene show each stage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Runner.h"

namespace {

namespace fs = std::filesystem;
using kosmara::app::PlayOptions;
using kosmara::app::Runner;
using nlohmann::json;

class SpaceDemoFlightTest : public ::testing::Test {
protected:
    SpaceDemoFlightTest() {
        dir_ = fs::temp_directory_path() / ("kosmara-spacedemo-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~SpaceDemoFlightTest() override { fs::remove_all(dir_); }

    static std::string ContentDir() {
        const char* content = std::getenv("KOSMARA_CONTENT_DIR");
        return content ? content : KOSMARA_CONTENT_DIR;
    }
    // The dump taken at `second` of the run.
    json DumpAt(int second) const {
        char name[32];
        std::snprintf(name, sizeof name, "dump-%04d.000.json", second);
        return json::parse(std::ifstream(dir_ / name));
    }
    static const json& Object(const json& dump, const std::string& path) {
        for (const json& o : dump["objects"])
            if (o["path"] == path) return o;
        static const json none;
        ADD_FAILURE() << "no object " << path;
        return none;
    }
    static const json& Fields(const json& object, const std::string& type) {
        for (const json& c : object["components"])
            if (c["type"] == type) return c["fields"];
        static const json none;
        ADD_FAILURE() << "no " << type << " on " << object["path"];
        return none;
    }
    static int Count(const json& dump, const std::string& name) {
        int n = 0;
        for (const json& o : dump["objects"])
            n += o["name"] == name;
        return n;
    }
    fs::path dir_;
};

TEST_F(SpaceDemoFlightTest, TheShipFliesIntoWarpAndOutAgain) {
    PlayOptions o;
    o.scene = "SpaceDemo";
    o.seconds = 16;
    o.pilot = "none";
    o.quiet = true;
    o.settingsFile = (dir_ / "settings.json").string();
    o.contentDir = ContentDir();
    o.inputFile = (fs::path(ContentDir()) / "demo" / "space-flight.json").string();
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1;
    std::ostringstream out, err;
    Runner runner(o, out, err);
    ASSERT_EQ(runner.Run(), 0) << err.str();
    EXPECT_EQ(runner.summary().errors, 0) << err.str();
    EXPECT_EQ(runner.summary().warnings, 0) << err.str();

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
