// The fixture of the runner's end-to-end tests: a scratch folder of the test's own, options for a
// headless run of the content under test, a run that keeps what it returned and printed, and readers
// for the scene dumps it wrote.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>

#include "app/Runner.h"

namespace kosmara::testing {

class RunnerFixture : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    RunnerFixture() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / ("kosmara-" + std::string(test->test_suite_name()) +
                                                      "-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~RunnerFixture() override { std::filesystem::remove_all(dir_); }

    // KOSMARA_CONTENT_DIR from the environment (CTest sets it), else the repository's content.
    static std::string ContentDir() {
        const char* c = std::getenv("KOSMARA_CONTENT_DIR");
        return c ? c : KOSMARA_CONTENT_DIR;
    }

    // An input script shipped under content/demo.
    static std::string DemoScript(const std::string& name) { return ContentDir() + "/demo/" + name; }

    // A run from the main menu that clicks `mission`, flown by the bot; settings of its own.
    app::PlayOptions MissionOptions(const std::string& mission, double seconds) {
        app::PlayOptions o;
        o.mission = mission;
        o.seconds = seconds;
        o.settingsFile = (dir_ / ("settings-" + std::to_string(runs_++) + ".json")).string();
        o.contentDir = ContentDir();
        return o;
    }
    // A run of `scene` with no pilot and no HUD lines; settings of its own.
    app::PlayOptions SceneOptions(const std::string& scene, double seconds) {
        app::PlayOptions o = MissionOptions("", seconds);
        o.scene = scene;
        o.pilot = "none";
        o.quiet = true;
        return o;
    }

    // Writes `text` to `name` in the scratch folder; returns its path.
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p) << text;
        return p.string();
    }

    struct Result {
        int code;
        app::RunSummary summary;
        std::string out, err;
        size_t recorded;  // input events the run applied
    };
    Result Play(const app::PlayOptions& o) {
        std::ostringstream out, err;
        app::Runner r(o, out, err);
        const int code = r.Run();
        return {code, r.summary(), out.str(), err.str(), r.recorded().events.size()};
    }

    // Plays `scene` for `seconds` with the input script `script`, dumping the live scene at the end.
    struct Scripted {
        Result run;
        Json dump;
    };
    Scripted PlayScript(const std::string& scene, double seconds, const std::string& script) {
        app::PlayOptions o = SceneOptions(scene, seconds);
        o.inputFile = Write("input.json", script);
        o.dumpFile = (dir_ / "dump.json").string();
        Result r = Play(o);
        return {std::move(r), ReadJson("dump.json")};
    }

    // A JSON file of the scratch folder (a dump the run wrote), or null when it cannot be read.
    Json ReadJson(const std::string& name) const {
        std::ifstream in(dir_ / name);
        if (!in) {
            ADD_FAILURE() << "no file " << name << " in " << dir_;
            return nullptr;
        }
        return Json::parse(in, nullptr, false);
    }
    // The dump a run with `dumpFile` = dir_/"dump.json" and --dump-every wrote at game second `second`.
    Json DumpAt(int second) const {
        char name[32];
        std::snprintf(name, sizeof name, "dump-%04d.000.json", second);
        return ReadJson(name);
    }
    // The object at `path` in a dump, or null.
    static const Json* FindObject(const Json& dump, const std::string& path) {
        if (!dump.is_object() || !dump.contains("objects")) return nullptr;
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }

    std::filesystem::path dir_;
    int runs_ = 0;
};

}  // namespace kosmara::testing
