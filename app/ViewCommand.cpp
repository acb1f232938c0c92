// `kosmara view`: the runner's frames paced to the wall clock (FramePacer), drawing into a window (SDL
// on the desktop, the page's canvas in a browser), with the pause menu, overlays and window keys of a
// desktop game. Game frames keep play's fixed length, so a session's record replays with `play`.
#include "app/ViewCommand.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Controls.h"
#include "app/EffectOptions.h"
#include "app/FrameLoop.h"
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

// One `view` session: the runner with the window's hooks, played a turn at a time by FrameLoop (in a
// page the browser calls each turn, so this lives on the heap and nothing waits inside a turn). A turn
// is one game frame when it is due by the pacer, drawn when the pacer says so, or one frame of the
// pause menu while paused.
class ViewSession {
public:
    ViewSession(const PlayOptions& play, const ViewOptions& v,
                std::unique_ptr<kosmara::viewer::Window> window,
                std::unique_ptr<kosmara::viewer::Viewer> viewer)
        : v_(v),
          window_(std::move(window)),
          viewer_(std::move(viewer)),
          runner_(play, std::cout, std::cerr),
          start_(std::chrono::steady_clock::now()),
          pacer_(1.0 / play.fps) {
        RunnerHooks hooks;
        hooks.started = [this](engine::World& world) {
            Resize(world);
            recorder_.Started(world);
            menu_.SetHelp(joystick::DesktopControls::Of(world).bindings());
        };
        hooks.beforeFrame = [this](engine::World& world, int64_t) {
            if (stop_) return false;
            recorder_.BeforeFrame(world, runner_);
            return true;
        };
        hooks.afterFrame = [this](engine::World& world, int64_t) { AfterFrame(world); };
        runner_.SetHooks(std::move(hooks));
    }

    int Start() { return runner_.Start(); }

    FrameLoop::Turn Turn(double& wait) {
        engine::World& world = *runner_.world();
        if (paused_ && !stop_) {
            PausedFrame(world);
            wait = kPausedFrameSeconds;
            return FrameLoop::Turn::Yield;
        }
        if (!stop_) {
            const double due = pacer_.WaitBefore(WallNow());
            if (due > FrameLoop::kEarlySeconds) {
                wait = due;
                return FrameLoop::Turn::Yield;
            }
            const auto e = window_->Poll(world.input());
            Common(world, e);
            // Only a focus the window had: a server without a window manager may report a loss at start.
            hadFocus_ |= e.focusGained;
            if (e.focusLost && hadFocus_) SetPaused(world, true);
            if (paused_ && !stop_) return FrameLoop::Turn::Again;  // the frame waits for the resume
        }
        drew_ = false;
        // A stop is the runner's too: its beforeFrame says so, and the record ends there.
        if (!runner_.Step()) return FrameLoop::Turn::Done;
        return drew_ ? FrameLoop::Turn::Yield : FrameLoop::Turn::Again;
    }

    int Finish() {
        const int rc = runner_.Finish();
        if (v_.screenshotAfter > 0 && !timedShotTaken_)
            std::cerr << "kosmara view: the run ended at " << runner_.summary().gameSeconds
                      << " game seconds, before --screenshot-after " << v_.screenshotAfter
                      << "; no screenshot was taken\n";
        return rc == 0 && shotsFailed_ ? 1 : rc;
    }

private:
    // The menu's frames while paused: about the display's rate.
    static constexpr double kPausedFrameSeconds = 1.0 / 60;

    double WallNow() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    void Resize(engine::World& world) {
        world.screen().width = window_->width();
        world.screen().height = window_->height();
        viewer_->Resize(window_->width(), window_->height());
    }

    // Window events that mean the same whether the game runs or is paused.
    void Common(engine::World& world, const kosmara::viewer::Window::Events& e) {
        if (e.quit) stop_ = true;
        if (e.resized) Resize(world);
        if (e.fullscreen) window_->SetFullscreen(!window_->fullscreen());
        if (e.overlay) overlay_ = !overlay_;
        shotPending_ |= e.screenshot;
    }

    void TakeShot() {
        if (!shotPending_ || shotsFailed_) return;
        shotPending_ = false;
        viewer_->ReadPixels(image_);
        const std::string path = ScreenshotPath(v_.shotsDir, std::time(nullptr));
        std::string writeError;
        if (image_.SavePng(path, writeError)) {
            std::cout << "view: screenshot " << path << "\n";
        } else {
            std::cerr << "kosmara view: " << writeError << "; no further screenshots are taken\n";
            shotsFailed_ = true;
        }
    }

    void SetPaused(engine::World& world, bool on) {
        if (paused_ == on) return;
        paused_ = on;
        if (on) {
            pacer_.Pause(WallNow());
            menu_.Open();
        } else {
            // Whatever was let go of during the pause is not held any more.
            world.input().ReleaseAll();
            pacer_.Resume(WallNow());
        }
        runner_.PauseSound(on);  // the sound holds with the game
    }

    // The paused game: the last frame stays, the menu over it, until resumed or closed.
    void PausedFrame(engine::World& world) {
        const auto e = window_->Poll(world.input(), false);
        Common(world, e);
        const engine::Vector2 pointer(e.pointerX, e.pointerY);
        if (e.pauseKey || e.escape) SetPaused(world, false);
        if (e.clicked) {
            switch (menu_.Click(window_->width(), window_->height(), pointer)) {
                case PauseMenu::Action::Resume:
                    SetPaused(world, false);
                    break;
                case PauseMenu::Action::MainMenu: {
                    Controls::ToMainMenu(world);
                    InputEvent back;  // a replay goes back there too
                    back.kind = InputEvent::Kind::MainMenu;
                    runner_.RecordLive(back);
                    SetPaused(world, false);
                    break;
                }
                case PauseMenu::Action::Quit:
                    stop_ = true;
                    break;
                case PauseMenu::Action::None:
                    break;
            }
        }
        if (!paused_ || stop_) return;
        viewer_->Draw(world);
        viewer_->DrawOverlay(menu_.Draw(window_->width(), window_->height(), pointer));
        TakeShot();
        window_->Present();
    }

    void AfterFrame(engine::World& world) {
        recorder_.FrameEnded(world);
        const double game = world.time().nowPrecise();
        if (v_.screenshotAfter > 0 && !timedShotTaken_ && game >= v_.screenshotAfter) {
            shotPending_ = true;
            timedShotTaken_ = true;
        }
        if (v_.closeAfter > 0 && game >= v_.closeAfter) stop_ = true;
        if (QuitRequest::Of(world).requested()) stop_ = true;  // the main menu's Quit
        // Paused in this frame: the next turn shows the menu over it.
        if (joystick::DesktopControls::Of(world).CommandDown("pause")) SetPaused(world, true);
        const double now = WallNow();
        if (!pacer_.DrawAfter(now) && !shotPending_) return;
        if (lastDraw_ >= 0)
            drawMs_ = drawMs_ > 0 ? drawMs_ * 0.9 + (now - lastDraw_) * 100 : (now - lastDraw_) * 1000;
        lastDraw_ = now;
        viewer_->Draw(world);
        extra_.clear();
        const float w = static_cast<float>(window_->width());
        if (now < kHintSeconds)
            extra_.push_back(
                OverlayLine(0, 8, w, "P pause  |  pause menu: Controls  |  F3 frame rate  |  F11 full screen",
                            engine::TextAnchor::UpperCenter));
        if (overlay_) {
            char line[96];
            std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", drawMs_ > 0 ? 1000 / drawMs_ : 0.0,
                          drawMs_);
            extra_.push_back(OverlayLine(w - 330, 8, 320, line, engine::TextAnchor::UpperRight));
        }
        if (pacer_.slowed())
            extra_.push_back(OverlayLine(w - 330, 36, 320, "slowed: drawing cannot keep up",
                                         engine::TextAnchor::UpperRight));
        viewer_->DrawOverlay(extra_);
        TakeShot();
        window_->Present();
        drew_ = true;
    }

    const ViewOptions v_;
    // In this order the runner goes first, then the viewer's GL objects, then the window's GL context.
    std::unique_ptr<kosmara::viewer::Window> window_;
    std::unique_ptr<kosmara::viewer::Viewer> viewer_;
    Runner runner_;
    const std::chrono::steady_clock::time_point start_;
    FramePacer pacer_;
    PauseMenu menu_;
    LiveRecorder recorder_;  // what the window feeds, for --record
    bool stop_ = false, paused_ = false, overlay_ = false, hadFocus_ = false;
    bool shotPending_ = false, timedShotTaken_ = false;
    bool shotsFailed_ = false;           // after one screenshot could not be written no more are tried
    bool drew_ = false;                  // the turn's frame was drawn
    double lastDraw_ = -1, drawMs_ = 0;  // smoothed wall time between drawn frames
    std::vector<engine::DrawCommand> extra_;
    kosmara::viewer::Image image_;
};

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

    auto session = std::make_shared<ViewSession>(play, v, std::move(window), std::move(viewer));
    if (session->Start() != 0) return session->Finish();
    return FrameLoop::Run(
        FrameLoop::Pace::Display, [session](double& wait) { return session->Turn(wait); },
        [session] { return session->Finish(); });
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
