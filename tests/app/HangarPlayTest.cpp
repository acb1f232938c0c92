// The Hangar scene played end to end through the runner: keys and held keys from an input script drive
// both ships, and the dump of the live scene at the end shows their postures and state.
#include <cmath>
#include <string>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "tests/app/RunnerFixture.h"

namespace {

class HangarPlayTest : public kosmara::testing::RunnerFixture {
protected:
    void Play(double seconds, const std::string& script) {
        Scripted s = PlayScript("Hangar", seconds, script);
        code = s.run.code;
        errors = s.run.summary.errors;
        stderrText = s.run.err;
        dump_ = std::move(s.dump);
    }
    const Json& Object(const std::string& path) const {
        if (const Json* o = FindObject(dump_, path)) return *o;
        ADD_FAILURE() << "no object " << path;
        static const Json none = Json::object();
        return none;
    }
    const Json& Fields(const std::string& path, const std::string& type) const {
        for (const auto& c : Object(path)["components"])
            if (c["type"] == type) return c["fields"];
        ADD_FAILURE() << "no " << type << " on " << path;
        static const Json none = Json::object();
        return none;
    }
    // The local Euler angle about x in (-180, 180].
    float LocalX(const std::string& path) const {
        const float x = Object(path)["localEuler"][0].get<float>();
        return x > 180 ? x - 360 : x;
    }

    Json dump_;
    int code = -1;
    int errors = -1;
    std::string stderrText;
};

TEST_F(HangarPlayTest, KeysDriveBothShipsAndHeldShiftLiftsTheHeavyShip) {
    // G reaches both ships: the heavy ship's cruise and the fighter's gear.
    Play(22, R"([
      {"at": 1.0, "key": "G"},
      {"at": 1.5, "key": "F"},
      {"at": 2.0, "key": "H"},
      {"at": 2.5, "hold": "LeftShift", "for": 0.1}
    ])");
    ASSERT_EQ(code, 0) << stderrText;
    EXPECT_EQ(errors, 0) << stderrText;

    const Json& heavy = Fields("Halvern_01", "Halvern_SwitchEngine_01");
    EXPECT_EQ(heavy["halvernReactorAnimSwitch"], 1);
    EXPECT_EQ(heavy["halvernReactorAnimRunning"], 0);
    EXPECT_EQ(heavy["halvernReactorPreviousAnim"], 1);
    EXPECT_EQ(heavy["halvernHangarAnimASwitch"], 1);
    EXPECT_NEAR(LocalX("Halvern_01/ReactorSupportLeft"), -35, 0.01f);
    EXPECT_NEAR(LocalX("Halvern_01/ReactorSupportRight/ReactorRightBackward"), -35, 0.01f);
    EXPECT_NEAR(LocalX("Halvern_01/ReactorSupportLeft/ReactorLeftForward/FlapC"), -90, 0.01f);
    EXPECT_NEAR(LocalX("Halvern_01/Hull/HangarDoorA"), 90, 0.01f);

    const Json& hover = Fields("Halvern_01", "Halvern_Joystick_01");
    EXPECT_GT(hover["EngineForce"].get<float>(), 12.0f);  // 2.5 a frame while Shift was held
    EXPECT_EQ(hover["IsOnGround"], false);
    EXPECT_GT(Object("Halvern_01")["position"][1].get<float>(), 10.0f);

    const Json& fighter = Fields("Corvane_01", "Corvane_SwitchEngine_01");
    EXPECT_EQ(fighter["corvaneAnimCRunning"], 0);
    EXPECT_EQ(fighter["corvaneAnimSwitch"], 1);  // the wings were the last selected
    EXPECT_NEAR(LocalX("Corvane_01/GearB"), 90, 0.01f);
    EXPECT_NEAR(Object("Corvane_01/WingLeft")["localEuler"][1].get<float>(), 90, 0.01f);
    EXPECT_NEAR(Object("Corvane_01/WingRight")["localEuler"][1].get<float>(), 270, 0.01f);
}

// The shipped script (content/demo/hangar-keys.json) keeps the heavy ship in the main camera's view from
// its lift to the start of its cruise at 12 s (a half-second Left Shift once sent it out of the top).
TEST_F(HangarPlayTest, TheShippedScriptKeepsTheHeavyShipInViewUntilItsCruise) {
    kosmara::app::PlayOptions o = SceneOptions("Hangar", 12);
    o.inputFile = DemoScript("hangar-keys.json");
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1;
    const Result r = RunnerFixture::Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    for (int second = 1; second <= 12; ++second) {
        const Json dump = DumpAt(second);
        const Json* camera = FindObject(dump, "Main Camera");
        const Json* ship = FindObject(dump, "Halvern_01");
        ASSERT_TRUE(camera && ship) << second;
        auto vec = [](const Json& v) {
            return engine::Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        // The ship's centre in the camera's frame: ahead of it and inside the 60-degree frustum (16:9).
        const engine::Vector3 p =
            engine::Quaternion::Inverse(engine::Quaternion::Euler(vec((*camera)["euler"]))) *
            (vec((*ship)["position"]) - vec((*camera)["position"]));
        const float halfHeight = std::tan(30.0f * engine::Mathf::Deg2Rad);
        ASSERT_GT(p.z, 0) << "at " << second << " s";
        EXPECT_LT(std::abs(p.y / p.z), halfHeight) << "out of the top or bottom at " << second << " s";
        EXPECT_LT(std::abs(p.x / p.z), halfHeight * 16 / 9) << "out of the side at " << second << " s";
    }
}

}  // namespace
