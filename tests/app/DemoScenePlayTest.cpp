// The demonstration scenes played end to end through the runner: a scripted input file drives the
// scene, and the dump of the live scene at the end shows what the clicks did.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/Runner.h"

namespace {

namespace fs = std::filesystem;
using kosmara::app::PlayOptions;
using kosmara::app::Runner;

class DemoScenePlayTest : public ::testing::Test {
protected:
    DemoScenePlayTest() {
        dir_ = fs::temp_directory_path() / ("kosmara-demo-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~DemoScenePlayTest() override { fs::remove_all(dir_); }

    // Plays `scene` for `seconds` with the input script `script`; returns the end-of-run dump.
    nlohmann::json Play(const std::string& scene, double seconds, const std::string& script) {
        const fs::path input = dir_ / "input.json", dump = dir_ / "dump.json";
        std::ofstream(input) << script;
        PlayOptions o;
        o.scene = scene;
        o.seconds = seconds;
        o.pilot = "none";
        o.quiet = true;
        o.settingsFile = (dir_ / "settings.json").string();
        const char* content = std::getenv("KOSMARA_CONTENT_DIR");
        o.contentDir = content ? content : KOSMARA_CONTENT_DIR;
        o.inputFile = input.string();
        o.dumpFile = dump.string();
        std::ostringstream out, err;
        Runner runner(o, out, err);
        code = runner.Run();
        errors = runner.summary().errors;
        stderrText = err.str();
        return nlohmann::json::parse(std::ifstream(dump));
    }
    // Paths of the live objects in a dump.
    static std::multiset<std::string> Paths(const nlohmann::json& dump) {
        std::multiset<std::string> out;
        for (const auto& o : dump["objects"])
            out.insert(o["path"].get<std::string>());
        return out;
    }

    fs::path dir_;
    int code = -1;
    int errors = -1;
    std::string stderrText;
};

TEST_F(DemoScenePlayTest, WeaponsRangeClicksFireTheTurretsAndBlowUpTheClickedCrate) {
    // A click on the sky-line, then one on the middle crate (Crate2, at the screen's centre line).
    const nlohmann::json dump = Play("WeaponsRange", 3, R"([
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

}  // namespace
