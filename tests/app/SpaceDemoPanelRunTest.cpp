// The SpaceDemo's panel driven end to end through the runner with the shipped input script
// (content/demo/space-panel.json): F2 and F1 switch the space scene, pointer clicks on the panel hide and
// show the dust and the asteroid field and switch the follow camera's mode. Timed dumps show each step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace {

namespace fs = std::filesystem;
using kosmara::app::PlayOptions;
using kosmara::app::Runner;
using nlohmann::json;

class SpaceDemoPanelRunTest : public ::testing::Test {
protected:
    SpaceDemoPanelRunTest() {
        dir_ = fs::temp_directory_path() / ("kosmara-spacepanel-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~SpaceDemoPanelRunTest() override { fs::remove_all(dir_); }

    static std::string ContentDir() {
        const char* content = std::getenv("KOSMARA_CONTENT_DIR");
        return content ? content : KOSMARA_CONTENT_DIR;
    }
    json DumpAt(int second) const {
        char name[32];
        std::snprintf(name, sizeof name, "dump-%04d.000.json", second);
        return json::parse(std::ifstream(dir_ / name));
    }
    static const json* Object(const json& dump, const std::string& path) {
        for (const json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    // The space scenes in the scene (on demand, only the one shown exists).
    static std::vector<std::string> Scenes(const json& dump) {
        std::vector<std::string> out;
        for (const char* name : {"SpaceScene1", "SpaceScene2"})
            if (const json* o = Object(dump, name); o && (*o)["activeInHierarchy"] == true)
                out.push_back(name);
        return out;
    }
    static bool Active(const json& dump, const std::string& path) {
        const json* o = Object(dump, path);
        EXPECT_NE(o, nullptr) << path;
        return o && (*o)["active"] == true;
    }
    static std::string FollowMode(const json& dump) {
        for (const json& c : (*Object(dump, "Main Camera"))["components"])
            if (c["type"] == "Vantrel.Kosmara.CameraFollow") return c["fields"]["followMode"];
        return "";
    }
    fs::path dir_;
};

TEST_F(SpaceDemoPanelRunTest, KeysAndClicksSwitchScenesCameraModeAndVisibility) {
    PlayOptions o;
    o.scene = "SpaceDemo";
    o.seconds = 7;
    o.pilot = "none";
    o.quiet = true;
    o.settingsFile = (dir_ / "settings.json").string();
    o.contentDir = ContentDir();
    o.inputFile = (fs::path(ContentDir()) / "demo" / "space-panel.json").string();
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1;
    std::ostringstream out, err;
    Runner runner(o, out, err);
    ASSERT_EQ(runner.Run(), 0) << err.str();
    EXPECT_EQ(runner.summary().errors, 0) << err.str();
    EXPECT_EQ(runner.summary().warnings, 0) << err.str();

    using V = std::vector<std::string>;
    EXPECT_EQ(Scenes(DumpAt(1)), V{"SpaceScene1"}) << "the first scene at start";
    EXPECT_EQ(Scenes(DumpAt(2)), V{"SpaceScene2"}) << "F2 at 1.5 s";
    EXPECT_TRUE(Active(DumpAt(2), "Main Camera/SpaceParticles"));
    EXPECT_FALSE(Active(DumpAt(3), "Main Camera/SpaceParticles")) << "the dust toggle at 2.5 s";
    EXPECT_EQ(FollowMode(DumpAt(3)), "CHASE");
    EXPECT_EQ(FollowMode(DumpAt(4)), "SPECTATOR") << "the camera button at 3.5 s";
    EXPECT_TRUE(Active(DumpAt(4), "SpaceAsteroids"));
    EXPECT_FALSE(Active(DumpAt(5), "SpaceAsteroids")) << "the asteroid toggle at 4.5 s";
    EXPECT_EQ(Scenes(DumpAt(6)), V{"SpaceScene1"}) << "F1 at 5.5 s";
    EXPECT_TRUE(Active(DumpAt(7), "Main Camera/SpaceParticles"));
    EXPECT_TRUE(Active(DumpAt(7), "SpaceAsteroids"));
}

}  // namespace
