// The runner in a named scene: starting by name, the refusals, and scripted keys and pointer clicks
// reaching behaviours of a probe scene on exactly the frames they should.
#include <gtest/gtest.h>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "tests/app/RunnerFixture.h"

using kosmara::app::PlayOptions;

namespace {

namespace fs = std::filesystem;

struct KeyRecord {
    std::string key;
    double time;
    bool held, down, up;
};

// Records every key that is held, went down or went up, with the game time of the frame.
class KeyProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(KeyProbe, engine::Behaviour)
public:
    static std::vector<KeyRecord>& Records() {
        static std::vector<KeyRecord> records;
        return records;
    }

protected:
    void OnUpdate() override {
        engine::Input& in = world().input();
        for (int i = 1; i < engine::kKeyCount; ++i) {
            const auto k = static_cast<engine::Key>(i);
            if (in.GetKey(k) || in.GetKeyDown(k) || in.GetKeyUp(k))
                Records().push_back({std::string(engine::KeyName(k)), world().time().nowPrecise(),
                                     in.GetKey(k), in.GetKeyDown(k), in.GetKeyUp(k)});
        }
    }
};

// Counts primary-button presses that land on its object's collider.
class ClickProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(ClickProbe, engine::Behaviour)
public:
    static std::vector<std::string>& Clicks() {
        static std::vector<std::string> clicks;
        return clicks;
    }

protected:
    void OnPointerOver() override {
        if (world().input().GetMouseButtonDown(0)) Clicks().push_back(object().name());
    }
};

// Sets the engine's time scale when it starts, as some scenes do.
class TimeScaleProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(TimeScaleProbe, engine::Behaviour)
public:
    float scale = 1;
    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("scale", scale);
    }

protected:
    void OnStart() override { world().time().timeScale = scale; }
};

// A camera at the origin looking down +z at two boxes: "Near" in the middle of the screen, "Aside"
// to the right.
const char* kProbeScene = R"([
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Keys", "components": [{"type": "KeyProbe"}]},
  {"name": "Near", "position": [0, 0, 10],
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ClickProbe"}]},
  {"name": "Aside", "position": [6, 0, 10],
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "ClickProbe"}]}
])";

class RunnerSceneTest : public kosmara::testing::RunnerFixture {
protected:
    RunnerSceneTest() {
        engine::TypeRegistry::Global().Register<KeyProbe>("KeyProbe");
        engine::TypeRegistry::Global().Register<ClickProbe>("ClickProbe");
        engine::TypeRegistry::Global().Register<TimeScaleProbe>("TimeScaleProbe");
        KeyProbe::Records().clear();
        ClickProbe::Clicks().clear();
    }
    // The shipped content plus a probe scene (by default the one above) at the end of the build list.
    std::string ProbeContent(const std::string& scene = kProbeScene) {
        const fs::path content = dir_ / "content";
        if (!fs::exists(content)) {
            fs::copy(ContentDir(), content, fs::copy_options::recursive);
            nlohmann::json build = nlohmann::json::parse(std::ifstream(content / "build.json"));
            build["scenes"].push_back("Probe");
            std::ofstream(content / "build.json") << build.dump();
        }
        std::ofstream(content / "scenes" / "Probe.json") << scene;
        return content.string();
    }
    PlayOptions Options(const std::string& scene, double seconds) { return SceneOptions(scene, seconds); }
    // The frames' game times at which `key` was held, and the times it went down and up.
    struct Seen {
        std::vector<double> held, down, up;
    };
    static Seen SeenOf(const std::string& key) {
        Seen s;
        for (const KeyRecord& r : KeyProbe::Records()) {
            if (r.key != key) continue;
            if (r.held) s.held.push_back(r.time);
            if (r.down) s.down.push_back(r.time);
            if (r.up) s.up.push_back(r.time);
        }
        return s;
    }
};

TEST_F(RunnerSceneTest, StartsInANamedSceneWithoutClickingAMission) {
    Result r = Play(Options("GameScene", 3));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.scene, "GameScene");
    EXPECT_EQ(r.summary.mission, "");
    EXPECT_EQ(r.summary.errors, 0) << r.out;

    PlayOptions menu = Options("MainMenu", 2);
    menu.pilot = "bot";
    Result idle = Play(menu);
    ASSERT_EQ(idle.code, 0) << idle.err;
    EXPECT_EQ(idle.summary.scene, "MainMenu");  // the bot clicked nothing
    EXPECT_EQ(idle.summary.mission, "");
    EXPECT_EQ(idle.err,
              "kosmara play: MainMenu has no player craft; the bot pilot does nothing here "
              "(--pilot none leaves it out)\n");

    PlayOptions chosen = Options("MainMenu", 2);
    chosen.mission = "Mission1";
    Result mission = Play(chosen);
    ASSERT_EQ(mission.code, 0) << mission.err;
    EXPECT_EQ(mission.summary.scene, "GameScene");
    EXPECT_EQ(mission.summary.mission, "Mission1");
}

TEST_F(RunnerSceneTest, RefusesAnUnknownSceneAndAMissionWhereNoMenuIs) {
    Result unknown = Play(Options("Hangarr", 1));
    EXPECT_EQ(unknown.code, 2);
    // The known scenes are the shipped build list, in order.
    const nlohmann::json build = nlohmann::json::parse(std::ifstream(fs::path(ContentDir()) / "build.json"));
    std::string known;
    for (const auto& name : build["scenes"])
        known += (known.empty() ? "" : ", ") + name.get<std::string>();
    EXPECT_EQ(known.rfind("MainMenu, GameScene", 0), 0u) << known;
    EXPECT_EQ(unknown.err,
              "kosmara play: no scene \"Hangarr\" in content/build.json; known scenes: " + known + "\n");
    EXPECT_EQ(unknown.summary.frames, 0);

    PlayOptions noMenu = Options("GameScene", 1);
    noMenu.mission = "Mission1";
    Result refused = Play(noMenu);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--mission needs a scene with mission buttons, and GameScene has none"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.summary.frames, 0);

    // The same refusal from `render` or `view` names that command.
    PlayOptions fromRender = Options("Hangarr", 1);
    fromRender.command = "render";
    EXPECT_EQ(Play(fromRender).err.rfind("kosmara render: no scene \"Hangarr\"", 0), 0u);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(RunnerSceneTest, DumpsOfEqualRunsAreEqualAndListEveryLiveObject) {
    std::string dumps[2];
    int64_t objects = 0;
    for (int run = 0; run < 2; ++run) {
        PlayOptions o = Options("", 8);
        o.mission = "Mission1";
        o.pilot = "bot";
        o.dumpFile = (dir_ / ("dump" + std::to_string(run) + ".json")).string();
        Result r = Play(o);
        ASSERT_EQ(r.code, 0) << r.err;
        dumps[run] = ReadFile(o.dumpFile);
        objects = r.summary.objects;
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    nlohmann::json dump = nlohmann::json::parse(dumps[0]);
    EXPECT_EQ(dump["scene"], "GameScene");
    EXPECT_EQ(dump["frame"], 480);
    EXPECT_GT(objects, 10);
    EXPECT_EQ(static_cast<int64_t>(dump["objects"].size()), objects);
    bool craft = false;
    for (const auto& o : dump["objects"])
        for (const auto& c : o["components"])
            craft = craft || c["type"] == "PlayerController";
    EXPECT_TRUE(craft) << "the player's craft is listed";
}

TEST_F(RunnerSceneTest, TimedDumpsCarryTheGameTimeInTheirNames) {
    PlayOptions o = Options("GameScene", 2.5);
    o.dumpFile = (dir_ / "scene.json").string();
    o.dumpEvery = 1;
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"scene-0001.000.json", "scene-0002.000.json", "scene.json"}) {
        ASSERT_TRUE(fs::exists(dir_ / name)) << name;
        nlohmann::json dump = nlohmann::json::parse(ReadFile(dir_ / name));
        EXPECT_EQ(dump["scene"], "GameScene");
    }
    EXPECT_EQ(nlohmann::json::parse(ReadFile(dir_ / "scene-0001.000.json"))["frame"], 60);
    EXPECT_FALSE(fs::exists(dir_ / "scene-0003.000.json"));

    PlayOptions alone = Options("GameScene", 1);
    alone.dumpEvery = 1;
    Result refused = Play(alone);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("--dump-every needs --dump FILE"), std::string::npos) << refused.err;
}

// At 25 fps the game time after 25 frames of 0.04f is 0.99999998: that frame is the one-second dump.
TEST_F(RunnerSceneTest, TimedDumpsAt25FpsAreTakenOnTheFramesOfWholeSeconds) {
    PlayOptions o = Options("GameScene", 2.5);
    o.fps = 25;
    o.dumpFile = (dir_ / "scene.json").string();
    o.dumpEvery = 1;
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    for (int second : {1, 2}) {
        char name[32];
        std::snprintf(name, sizeof name, "scene-%04d.000.json", second);
        ASSERT_TRUE(fs::exists(dir_ / name)) << name;
        const nlohmann::json dump = nlohmann::json::parse(ReadFile(dir_ / name));
        EXPECT_EQ(dump["frame"], 25 * second) << name;
        EXPECT_NEAR(dump["time"].get<double>(), second, 1e-6) << name;
    }
}

TEST_F(RunnerSceneTest, AHeldKeyReadsHeldOnExactlyTheFramesOfItsHold) {
    PlayOptions o = Options("Probe", 2);
    o.contentDir = ProbeContent();
    o.inputFile = Write("keys.json", R"([
        {"at": 0.5, "hold": "Space", "for": 0.25},
        {"at": 1.0, "hold": "rightshift", "for": 10},
        {"at": 1.1, "release": "RightShift"},
        {"at": 1.2, "hold": "F1", "for": 0.05},
        {"at": 1.5, "key": "G"}
    ])");
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.warnings, 0) << r.out;
    struct Case {
        const char* key;
        double from, until;  // first held frame, the frame it reads up
    };
    const Case cases[] = {
        {"Space", 0.5, 0.75},
        {"RightShift", 1.0, 1.1},  // released early
        {"F1", 1.2, 1.25},
        {"G", 1.5, 1.5 + 1.0 / 60},  // a key press: one frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Seen s = SeenOf(c.key);
        const size_t frames = static_cast<size_t>(std::lround((c.until - c.from) * 60));
        ASSERT_EQ(s.held.size(), frames);
        EXPECT_NEAR(s.held.front(), c.from, 1e-6);
        EXPECT_NEAR(s.held.back(), c.until - 1.0 / 60, 1e-6);
        for (size_t i = 1; i < s.held.size(); ++i)
            EXPECT_NEAR(s.held[i] - s.held[i - 1], 1.0 / 60, 1e-6);  // no gap
        ASSERT_EQ(s.down.size(), 1u);
        EXPECT_NEAR(s.down[0], c.from, 1e-6);
        ASSERT_EQ(s.up.size(), 1u);
        EXPECT_NEAR(s.up[0], c.until, 1e-6);
    }
}

TEST_F(RunnerSceneTest, ARecordKeepsTheLengthOfScriptedHoldsAndTheirReleases) {
    PlayOptions o = Options("Probe", 2);
    o.contentDir = ProbeContent();
    o.inputFile = Write("keys.json", R"([
        {"at": 0.5, "hold": "Space", "for": 0.25},
        {"at": 1.0, "hold": "Jump", "for": 10},
        {"at": 1.5, "release": "Jump"},
        {"at": 1.8, "hold": "Fire1", "for": 10}
    ])");
    o.recordFile = (dir_ / "record.json").string();
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    auto record = kosmara::app::InputScript::Load(o.recordFile, error);
    ASSERT_TRUE(record) << error;
    ASSERT_EQ(record->events.size(), 4u);
    EXPECT_EQ(record->events[0].duration, 0.25);  // ended on its own: kept
    EXPECT_EQ(record->events[1].duration, 0.5);   // released early: until its release
    EXPECT_EQ(record->events[2].kind, kosmara::app::InputEvent::Kind::Release);
    // Still down at the end: through the last frame, so it lets go a frame (1/60 s) past the end.
    EXPECT_NEAR(record->events[3].duration, 0.2 + 1.0 / 60, 1e-5);
}

TEST_F(RunnerSceneTest, APointerClickReachesTheObjectUnderIt) {
    PlayOptions o = Options("Probe", 2);
    o.contentDir = ProbeContent();
    // The screen is 1920 x 1080: the middle is over "Near"; the top-left corner is over nothing.
    o.inputFile = Write("clicks.json", R"([
        {"at": 0.5, "pointer": [960, 540], "press": true},
        {"at": 0.6, "pointer": [960, 540], "press": false},
        {"at": 1.0, "pointer": [5, 5], "press": true},
        {"at": 1.1, "pointer": [5, 5], "press": false},
        {"at": 1.5, "pointer": [960, 540]},
        {"at": 1.6, "release": "Space"}
    ])");
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ClickProbe::Clicks(), std::vector<std::string>{"Near"});
    EXPECT_EQ(r.summary.warnings, 1);  // releasing what is not held says so
}

}  // namespace

namespace {

// --seconds is game time, whatever the scene does to the time scale; a paused game still ends, its
// frames counted at their own length. The first frame runs at scale 1: the probe starts in it.
TEST_F(RunnerSceneTest, SecondsAreGameSecondsWhateverTheTimeScale) {
    struct Case {
        float scale;
        int64_t frames;
        double gameSeconds;
    };
    const Case cases[] = {
        {1.0f, 240, 4.0},
        {2.0f, 121, 1 / 60.0 + 120 / 30.0},  // the first frame that reaches 4 s ends the run
        {0.5f, 479, 1 / 60.0 + 478 / 120.0},
        {0.0f, 240, 1 / 60.0},  // paused after its first frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        PlayOptions o = Options("Probe", 4);
        o.contentDir =
            ProbeContent(R"([{"name": "Pacer", "components": [{"type": "TimeScaleProbe", "scale": )" +
                         std::to_string(c.scale) + "}]}]");
        Result r = Play(o);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.summary.frames, c.frames);
        EXPECT_NEAR(r.summary.gameSeconds, c.gameSeconds, 1e-4);
    }
}

}  // namespace
