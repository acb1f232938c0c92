// `kosmara view` as a person plays it, under Xvfb on display :31 driven with xdotool: held keys move
// the craft, P pauses the game clock, and a forced close of the window (the client destroys it) still
// ends the run cleanly with its summary, as does a killed X connection. A few seconds; skipped without
// Xvfb or xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

bool Has(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

int Sh(const std::string& cmd) {
    return std::system(("export DISPLAY=:31; " + cmd).c_str());
}

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

TEST(ViewWindowTest, KeysFlyPPausesAndAForcedCloseStillWritesTheSummary) {
    if (!Has("Xvfb") || !Has("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const fs::path dir = fs::temp_directory_path() / ("kosmara-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string d = dir.string();
    // Our own server on :31; when the display is taken, say so instead of testing someone else's.
    if (std::system(("Xvfb :31 -screen 0 1280x800x24 -nolisten tcp >" + d + "/xvfb.log 2>&1 & echo $! >" + d +
                     "/xvfb.pid; sleep 0.5; kill -0 $(cat " + d + "/xvfb.pid) 2>/dev/null")
                        .c_str()) != 0)
        GTEST_SKIP() << "display :31 is in use";
    // Whatever happens below, the server this test started goes (and with it a window left open).
    struct StopServer {
        std::string pid;
        ~StopServer() { std::system(("kill " + pid + " 2>/dev/null").c_str()); }
    } stopServer;
    std::ifstream(dir / "xvfb.pid") >> stopServer.pid;
    const auto started = std::chrono::steady_clock::now();
    Sh("(" + std::string(KOSMARA_BINARY) +
       " view --mission Mission1 --size 640x360 --close-after 60 --quiet" + " --settings " + d +
       "/settings.json --summary " + d + "/summary.json --dump " + d + "/end.json >" + d +
       "/view.log 2>&1; echo $? >" + d + "/rc) &");
    ASSERT_EQ(Sh("timeout 20 xdotool search --sync --name '^Kosmara$' >" + d + "/window"), 0) << "no window";
    const std::string w = "$(head -1 " + d + "/window)";
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));  // the mission is clicked and loaded
    Sh("xdotool keydown --window " + w + " Up space; sleep 2.5; xdotool keyup --window " + w + " Up space");
    const double pausedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Sh("xdotool key --window " + w + " p; sleep 1.5; xdotool windowclose " + w);
    for (int i = 0; i < 100 && !fs::exists(dir / "rc"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream rcFile(dir / "rc");
    int rc = -1;
    rcFile >> rc;
    std::ifstream logFile(dir / "view.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << log;
    const nlohmann::json summary = ReadJson(dir / "summary.json");
    ASSERT_TRUE(summary.is_object()) << "the forced close wrote no summary\n" << log;
    EXPECT_FALSE(summary["stateHash"].get<std::string>().empty());
    // The game clock never runs ahead of the wall clock and stood still from the P on.
    EXPECT_LE(summary["gameSeconds"].get<double>(), pausedAt + 0.3) << log;
    const nlohmann::json end = ReadJson(dir / "end.json");
    ASSERT_TRUE(end.is_object());
    for (const auto& o : end["objects"])
        if (o["path"] == "Mission1/Player") {
            const double off = std::hypot(o["position"][0].get<double>(), o["position"][1].get<double>());
            EXPECT_GT(off, 1.0) << "the arrow key turned the craft off its straight line: " << o["position"];
        }
    fs::remove_all(dir);
}

// The window manager killing the client (`xdotool windowkill`: the X connection closes, where Xlib
// would exit at once) ends the run as a close does: exit 0, the record and the summary whole. On a
// server of its own with a free display number, so it runs beside the test above.
TEST(ViewWindowTest, AKilledXConnectionStillWritesTheRecordAndSummary) {
    if (!Has("Xvfb") || !Has("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const fs::path dir = fs::temp_directory_path() / ("kosmara-window-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string d = dir.string();
    ASSERT_EQ(std::system(("Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>" + d + "/display 2>" + d +
                           "/xvfb.log & echo $! >" + d + "/xvfb.pid; for i in $(seq 50); do [ -s " + d +
                           "/display ] && break; sleep 0.1; done; [ -s " + d + "/display ]")
                              .c_str()),
              0)
        << "Xvfb did not start";
    struct StopServer {
        std::string pid;
        ~StopServer() { std::system(("kill " + pid + " 2>/dev/null").c_str()); }
    } stopServer;
    std::ifstream(dir / "xvfb.pid") >> stopServer.pid;
    std::string display;
    std::ifstream(dir / "display") >> display;
    auto sh = [&](const std::string& cmd) {
        return std::system(("export DISPLAY=:" + display + "; " + cmd).c_str());
    };
    std::ofstream(dir / "summary.json") << "{\"earlier\": true}";
    sh("(" + std::string(KOSMARA_BINARY) +
       " view --mission Mission1 --pilot bot --size 320x180 --close-after 60" + " --quiet --settings " + d +
       "/settings.json --summary " + d + "/summary.json --record " + d + "/record.json --dump " + d +
       "/dump.json --dump-every 1 >" + d + "/view.log 2>&1; echo $? >" + d + "/rc) &");
    ASSERT_EQ(sh("timeout 20 xdotool search --sync --name '^Kosmara$' >" + d + "/window"), 0) << "no window";
    // The window goes once a second of play has passed (its dump is written), however slow the build.
    for (int i = 0; i < 300 && !fs::exists(dir / "dump-0001.000.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sh("xdotool windowkill $(head -1 " + d + "/window)");
    for (int i = 0; i < 200 && !fs::exists(dir / "rc"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int rc = -1;
    std::ifstream(dir / "rc") >> rc;
    std::ifstream logFile(dir / "view.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << log;
    EXPECT_NE(log.find("the X connection was closed"), std::string::npos) << log;
    const nlohmann::json summary = ReadJson(dir / "summary.json");
    ASSERT_TRUE(summary.is_object() && summary.contains("stateHash")) << "no summary of this run\n" << log;
    EXPECT_GT(summary["frames"].get<int>(), 0);
    const nlohmann::json record = ReadJson(dir / "record.json");
    ASSERT_TRUE(record.is_array() && !record.empty()) << "no record\n" << log;
    // The live record ends where the window went, so it was finished, not cut off. (How far the run got
    // depends on the machine: under a sanitizer the mission may not have been clicked yet.)
    EXPECT_TRUE(record.back().value("end", false)) << record.dump();
    fs::remove_all(dir);
}

}  // namespace
