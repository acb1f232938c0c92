// The SpaceDemo's panel driven end to end through the runner with the shipped input script
// (content/demo/space-panel.json): F2 and F1 switch the space scene, pointer clicks on the panel hide and
// show the dust and the asteroid field and switch the follow camera's mode. Timed dumps show each step.
#include <string>
#include <vector>

#include "tests/app/RunnerFixture.h"

namespace {

using kosmara::app::PlayOptions;

class SpaceDemoPanelRunTest : public kosmara::testing::RunnerFixture {
protected:
    // The space scenes in the scene (on demand, only the one shown exists).
    static std::vector<std::string> Scenes(const Json& dump) {
        std::vector<std::string> out;
        for (const char* name : {"SpaceScene1", "SpaceScene2"})
            if (const Json* o = FindObject(dump, name); o && (*o)["activeInHierarchy"] == true)
                out.push_back(name);
        return out;
    }
    static bool Active(const Json& dump, const std::string& path) {
        const Json* o = FindObject(dump, path);
        EXPECT_NE(o, nullptr) << path;
        return o && (*o)["active"] == true;
    }
    static std::string FollowMode(const Json& dump) {
        const Json* camera = FindObject(dump, "Main Camera");
        if (!camera) return "";
        for (const Json& c : (*camera)["components"])
            if (c["type"] == "Vantrel.Kosmara.CameraFollow") return c["fields"]["followMode"];
        return "";
    }
};

TEST_F(SpaceDemoPanelRunTest, KeysAndClicksSwitchScenesCameraModeAndVisibility) {
    PlayOptions o = SceneOptions("SpaceDemo", 7);
    o.inputFile = DemoScript("space-panel.json");
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1;
    const Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.errors, 0) << r.err;
    EXPECT_EQ(r.summary.warnings, 0) << r.err;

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
