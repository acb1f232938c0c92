// `kosmara view`: the runner's frame loop paced to the wall clock, drawing into an SDL window.
#include "app/ViewCommand.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/FrameSize.h"
#include "app/PlayCommand.h"
#include "app/Runner.h"
#include "app/ScreenshotPath.h"
#include "engine/core/World.h"
#include "viewer/Viewer.h"
#include "viewer/Window.h"

namespace kosmara::app {

namespace {

struct ViewOptions {
    // The screen the shipped UI is laid out for: its controls sit at fixed pixels, with no anchoring.
    std::string size = "1920x1080";
    std::string shotsDir = ".";
    double closeAfter = 0;       // wall seconds; 0: stay open until closed
    double screenshotAfter = 0;  // game seconds; 0: only on F12
};

// "nan" and negative numbers would quietly mean "never", as 0 does.
CLI::Validator Seconds(const char* kind) {
    return CLI::Validator(
        [kind](std::string& value) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (end != value.c_str() && *end == '\0' && std::isfinite(v) && v >= 0 && v <= 1e9)
                return std::string();
            return std::string("must be a number of ") + kind + " seconds from 0 (never) to 1e9";
        },
        "", "seconds");
}

int RunView(const PlayOptions& play, const ViewOptions& v) {
    int width = 0, height = 0;
    std::string error;
    if (!ParseFrameSize(v.size, width, height, error)) {
        std::cerr << "kosmara view: " << error << "\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(v.shotsDir, ec);
    if (ec || !std::filesystem::is_directory(v.shotsDir, ec)) {
        std::cerr << "kosmara view: cannot make the screenshot folder " << v.shotsDir << "\n";
        return 2;
    }
    auto window = kosmara::viewer::Window::Open("Kosmara", width, height, error);
    if (!window) {
        std::cerr << "kosmara view: " << error << "\n";
        return 4;
    }
    const std::string content = play.contentDir.empty() ? KOSMARA_DEFAULT_CONTENT_DIR : play.contentDir;
    auto viewer = kosmara::viewer::Viewer::CreateForCurrentContext(content, error);
    if (!viewer) {
        std::cerr << "kosmara view: cannot draw: " << error << "\n";
        return 4;
    }
    if (!viewer->setupWarning().empty()) std::cerr << "kosmara view: " << viewer->setupWarning() << "\n";
    viewer->Resize(window->width(), window->height());

    Runner runner(play, std::cout, std::cerr);
    const auto start = std::chrono::steady_clock::now();
    const double frameSeconds = 1.0 / play.fps;
    bool shotPending = false, timedShotTaken = false;
    bool shotsFailed = false;  // after one screenshot could not be written no more are tried
    kosmara::viewer::Image image;
    RunnerHooks hooks;
    hooks.started = [&](engine::World& world) {
        world.screen().width = window->width();
        world.screen().height = window->height();
    };
    hooks.beforeFrame = [&](engine::World& world, int64_t index) {
        const auto events = window->Poll(world.input());
        if (events.quit) return false;
        if (events.resized) {
            world.screen().width = window->width();
            world.screen().height = window->height();
            viewer->Resize(window->width(), window->height());
        }
        shotPending |= events.screenshot;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (v.screenshotAfter > 0 && !timedShotTaken && world.time().nowPrecise() >= v.screenshotAfter) {
            shotPending = true;
            timedShotTaken = true;
        }
        if (v.closeAfter > 0 && wall >= v.closeAfter) return false;
        // Real time: frame i starts no earlier than i frame lengths after the start.
        const double due = static_cast<double>(index) * frameSeconds;
        if (due > wall) std::this_thread::sleep_for(std::chrono::duration<double>(due - wall));
        return true;
    };
    hooks.afterFrame = [&](engine::World& world, int64_t) {
        viewer->Draw(world);
        if (shotPending && !shotsFailed) {
            shotPending = false;
            viewer->ReadPixels(image);
            const std::string path = ScreenshotPath(v.shotsDir, std::time(nullptr));
            std::string writeError;
            if (image.SavePng(path, writeError)) {
                std::cout << "view: screenshot " << path << "\n";
            } else {
                std::cerr << "kosmara view: " << writeError << "; no further screenshots are taken\n";
                shotsFailed = true;
            }
        }
        window->Present();
    };
    runner.SetHooks(std::move(hooks));
    const int rc = runner.Run();
    return rc == 0 && shotsFailed ? 1 : rc;
}

}  // namespace

void AddViewCommand(CLI::App& app, int& exitCode) {
    auto play = std::make_shared<PlayOptions>();
    play->command = "view";
    play->pilot = "none";  // a person flies
    play->seconds = 24 * 3600;
    auto view = std::make_shared<ViewOptions>();
    CLI::App* cmd = app.add_subcommand(
        "view", "Play in a window in real time: keyboard, mouse and touch; F12 saves a screenshot");
    AddPlayOptions(*cmd, *play);
    cmd->add_option("--size", view->size, "Initial window size WIDTHxHEIGHT")->capture_default_str();
    cmd->add_option("--shots", view->shotsDir, "Folder for F12 screenshots")->capture_default_str();
    cmd->add_option("--screenshot-after", view->screenshotAfter,
                    "Also save one screenshot once this many game seconds have passed (0: only on F12)")
        ->check(Seconds("game"))
        ->capture_default_str();
    cmd->add_option("--close-after", view->closeAfter, "Close after this many wall-clock seconds (0: never)")
        ->check(Seconds("wall-clock"))
        ->capture_default_str();
    cmd->callback([play, view, &exitCode] { exitCode = RunView(*play, *view); });
}

}  // namespace kosmara::app
