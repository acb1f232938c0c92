// `kosmara view`: the runner's frame loop paced to the wall clock (FramePacer), drawing into an SDL
// window, with the pause menu, overlays and window keys of a desktop game. Game frames keep play's
// fixed length, so a session's record replays with `play`.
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

#include "app/Controls.h"
#include "app/EffectOptions.h"
#include "app/FramePacer.h"
#include "app/FrameSize.h"
#include "app/LiveRecorder.h"
#include "app/PauseMenu.h"
#include "app/PlayCommand.h"
#include "app/Runner.h"
#include "app/ScreenshotPath.h"
#include "engine/content/Scenes.h"
#include "engine/core/World.h"
#include "engine/gui/DrawCommand.h"
#include "engine/input/Input.h"
#include "kit/QuitRequest.h"
#include "packages/joystick/DesktopControls.h"
#include "viewer/Viewer.h"
#include "viewer/Window.h"

namespace kosmara::app {

namespace {

struct ViewOptions {
    std::string size;  // empty: the largest 16:9 that fits the display
    bool fullscreen = false;
    std::string shotsDir = ".";
    double closeAfter = 0;       // game seconds; 0: stay open until closed
    double screenshotAfter = 0;  // game seconds; 0: only on F12
    EffectOptions effects;
};

// How long the first hint stays up, in wall seconds.
constexpr double kHintSeconds = 6;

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

engine::DrawCommand OverlayLine(float x, float y, float w, std::string text, engine::TextAnchor align) {
    engine::DrawCommand c;
    c.kind = engine::DrawKind::Label;
    c.rect = engine::Rect(x, y, w, 28);
    c.text = std::move(text);
    c.style.fontSize = 20;
    c.style.alignment = align;
    c.style.textColor = engine::Color(1, 0.95f, 0.6f, 1);
    return c;
}

int RunView(const PlayOptions& play, const ViewOptions& v) {
    int width = 0, height = 0;
    std::string error;
    if (!play.audioFile.empty()) {
        std::cerr << "kosmara view: view plays its sound on the sound device; --audio FILE is for play and "
                     "render\n";
        return 2;
    }
    if (!v.size.empty() && !ParseFrameSize(v.size, width, height, error)) {
        std::cerr << "kosmara view: " << error << "\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(v.shotsDir, ec);
    if (ec || !std::filesystem::is_directory(v.shotsDir, ec)) {
        std::cerr << "kosmara view: cannot make the screenshot folder " << v.shotsDir << "\n";
        return 2;
    }
    auto window = kosmara::viewer::Window::Open("Kosmara", width, height, v.fullscreen, error);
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
    v.effects.ApplyTo(*viewer);

    Runner runner(play, std::cout, std::cerr);
    const auto start = std::chrono::steady_clock::now();
    auto wallNow = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    FramePacer pacer(1.0 / play.fps);
    PauseMenu menu;
    LiveRecorder recorder;  // what the window feeds, for --record
    bool stop = false, paused = false, overlay = false, hadFocus = false;
    bool shotPending = false, timedShotTaken = false;
    bool shotsFailed = false;          // after one screenshot could not be written no more are tried
    double lastDraw = -1, drawMs = 0;  // smoothed wall time between drawn frames
    std::vector<engine::DrawCommand> extra;
    kosmara::viewer::Image image;

    auto resize = [&](engine::World& world) {
        world.screen().width = window->width();
        world.screen().height = window->height();
        viewer->Resize(window->width(), window->height());
    };
    // Window events that mean the same whether the game runs or is paused.
    auto common = [&](engine::World& world, const kosmara::viewer::Window::Events& e) {
        if (e.quit) stop = true;
        if (e.resized) resize(world);
        if (e.fullscreen) window->SetFullscreen(!window->fullscreen());
        if (e.overlay) overlay = !overlay;
        shotPending |= e.screenshot;
    };
    auto takeShot = [&] {
        if (!shotPending || shotsFailed) return;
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
    };
    auto setPaused = [&](engine::World& world, bool on) {
        if (paused == on) return;
        paused = on;
        if (on) {
            pacer.Pause(wallNow());
            menu.Open();
        } else {
            // Whatever was let go of during the pause is not held any more.
            world.input().ReleaseAll();
            pacer.Resume(wallNow());
        }
        runner.PauseSound(on);  // the sound holds with the game
    };
    // The paused game: the last frame stays, the menu over it, until resumed or closed.
    auto pauseLoop = [&](engine::World& world) {
        while (paused && !stop) {
            const auto e = window->Poll(world.input(), false);
            common(world, e);
            const engine::Vector2 pointer(e.pointerX, e.pointerY);
            if (e.pauseKey || e.escape) setPaused(world, false);
            if (e.clicked) {
                switch (menu.Click(window->width(), window->height(), pointer)) {
                    case PauseMenu::Action::Resume:
                        setPaused(world, false);
                        break;
                    case PauseMenu::Action::MainMenu: {
                        Controls::ToMainMenu(world);
                        InputEvent back;  // a replay goes back there too
                        back.kind = InputEvent::Kind::MainMenu;
                        runner.RecordLive(back);
                        setPaused(world, false);
                        break;
                    }
                    case PauseMenu::Action::Quit:
                        stop = true;
                        break;
                    case PauseMenu::Action::None:
                        break;
                }
            }
            if (!paused || stop) break;
            viewer->Draw(world);
            viewer->DrawOverlay(menu.Draw(window->width(), window->height(), pointer));
            takeShot();
            window->Present();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };

    RunnerHooks hooks;
    hooks.started = [&](engine::World& world) {
        resize(world);
        recorder.Started(world);
        menu.SetHelp(joystick::DesktopControls::Of(world).bindings());
    };
    hooks.beforeFrame = [&](engine::World& world, int64_t) {
        const auto e = window->Poll(world.input());
        common(world, e);
        // Only a focus the window had: a server without a window manager may report a loss at start.
        hadFocus |= e.focusGained;
        if (e.focusLost && hadFocus) setPaused(world, true);
        pauseLoop(world);
        if (stop) return false;
        recorder.BeforeFrame(world, runner);
        const double wait = pacer.WaitBefore(wallNow());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        return true;
    };
    hooks.afterFrame = [&](engine::World& world, int64_t) {
        recorder.FrameEnded(world);
        const double game = world.time().nowPrecise();
        if (v.screenshotAfter > 0 && !timedShotTaken && game >= v.screenshotAfter) {
            shotPending = true;
            timedShotTaken = true;
        }
        if (v.closeAfter > 0 && game >= v.closeAfter) stop = true;
        if (QuitRequest::Of(world).requested()) stop = true;  // the main menu's Quit
        if (joystick::DesktopControls::Of(world).CommandDown("pause")) setPaused(world, true);
        const double now = wallNow();
        if (!pacer.DrawAfter(now) && !shotPending) return;
        if (lastDraw >= 0)
            drawMs = drawMs > 0 ? drawMs * 0.9 + (now - lastDraw) * 100 : (now - lastDraw) * 1000;
        lastDraw = now;
        viewer->Draw(world);
        extra.clear();
        const float w = static_cast<float>(window->width());
        if (now < kHintSeconds)
            extra.push_back(
                OverlayLine(0, 8, w, "P pause  |  pause menu: Controls  |  F3 frame rate  |  F11 full screen",
                            engine::TextAnchor::UpperCenter));
        if (overlay) {
            char line[96];
            std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", drawMs > 0 ? 1000 / drawMs : 0.0, drawMs);
            extra.push_back(OverlayLine(w - 330, 8, 320, line, engine::TextAnchor::UpperRight));
        }
        if (pacer.slowed())
            extra.push_back(OverlayLine(w - 330, 36, 320, "slowed: drawing cannot keep up",
                                        engine::TextAnchor::UpperRight));
        viewer->DrawOverlay(extra);
        takeShot();
        window->Present();
        if (paused) pauseLoop(world);  // paused in this frame: the menu shows at once
    };
    runner.SetHooks(std::move(hooks));
    const int rc = runner.Run();
    if (v.screenshotAfter > 0 && !timedShotTaken)
        std::cerr << "kosmara view: the run ended at " << runner.summary().gameSeconds
                  << " game seconds, before --screenshot-after " << v.screenshotAfter
                  << "; no screenshot was taken\n";
    return rc == 0 && shotsFailed ? 1 : rc;
}

}  // namespace

void AddViewCommand(CLI::App& app, int& exitCode) {
    auto play = std::make_shared<PlayOptions>();
    play->command = "view";
    play->pilot = "none";  // a person flies
    play->seconds = 24 * 3600;
    play->liveSound = true;
    auto view = std::make_shared<ViewOptions>();
    CLI::App* cmd = app.add_subcommand("view",
                                       "Play in a window in real time: keyboard, mouse, gamepad and touch; P "
                                       "pauses, F12 saves a screenshot");
    AddPlayOptions(*cmd, *play);
    cmd->add_option("--size", view->size,
                    "Initial window size WIDTHxHEIGHT (default: the largest 16:9 that fits the display)");
    cmd->add_flag("--fullscreen", view->fullscreen, "Open borderless full screen (F11 toggles it)");
    cmd->add_option("--shots", view->shotsDir, "Folder for F12 screenshots")->capture_default_str();
    cmd->add_option("--screenshot-after", view->screenshotAfter,
                    "Also save one screenshot once this many game seconds have passed (0: only on F12)")
        ->check(Seconds("game"))
        ->capture_default_str();
    cmd->add_option("--close-after", view->closeAfter,
                    "Close after this many game seconds, the clock of --screenshot-after (0: never)")
        ->check(Seconds("game"))
        ->capture_default_str();
    view->effects.AddTo(*cmd);
    cmd->callback([play, view, &exitCode] { exitCode = RunView(*play, *view); });
}

}  // namespace kosmara::app
