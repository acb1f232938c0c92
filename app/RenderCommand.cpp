// `kosmara render`: the same run as `play`, with a PNG written every so many game seconds.
#include "app/RenderCommand.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/Cadence.h"
#include "app/EffectOptions.h"
#include "app/FrameSize.h"
#include "app/PlayCommand.h"
#include "app/Runner.h"
#include "app/VideoJoin.h"
#include "engine/core/World.h"
#include "viewer/FrameWriter.h"
#include "viewer/Viewer.h"

namespace kosmara::app {

namespace {

struct RenderOptions {
    std::string outDir;
    double every = 1;
    // The screen the shipped UI is laid out for: its controls sit at fixed pixels, with no anchoring.
    std::string size = "1920x1080";
    std::string video;  // frames and sound joined by ffmpeg
    EffectOptions effects;
};

// frame-0010.000.png: the game time in seconds, so frames sort by name.
std::string FrameName(double seconds) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "frame-%08.3f.png", seconds);
    return buf;
}

int RunRender(PlayOptions play, const RenderOptions& r) {
    int width = 0, height = 0;
    std::string error;
    if (!ParseFrameSize(r.size, width, height, error)) {
        std::cerr << "kosmara render: " << error << "\n";
        return 2;
    }
    if (!std::isfinite(r.every) || r.every <= 0) {
        std::cerr << "kosmara render: --every must be a positive number of game seconds\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(r.outDir, ec);
    if (ec || !std::filesystem::is_directory(r.outDir, ec)) {
        std::cerr << "kosmara render: cannot make the output folder " << r.outDir << "\n";
        return 2;
    }
    // A video needs the sound: without --audio it goes to a file beside the frames, removed afterwards.
    const bool soundForVideoOnly = !r.video.empty() && play.audioFile.empty();
    if (soundForVideoOnly) play.audioFile = (std::filesystem::path(r.outDir) / ".video-sound.wav").string();
    if (!r.video.empty()) {
        const std::filesystem::path v(r.video);
        const std::filesystem::path folder = v.has_parent_path() ? v.parent_path() : ".";
        if (!std::filesystem::is_directory(folder, ec) || std::filesystem::is_directory(v, ec)) {
            std::cerr << "kosmara render: --video " << r.video << ": not a file in an existing folder\n";
            return 2;
        }
    }
    std::vector<VideoJoin::Frame> drawn;
    const std::string content = play.contentDir.empty() ? KOSMARA_DEFAULT_CONTENT_DIR : play.contentDir;
    auto viewer = kosmara::viewer::Viewer::CreateHeadless(content, width, height, error);
    if (!viewer) {
        std::cerr << "kosmara render: cannot draw: " << error << "\n";
        return 4;
    }
    if (!viewer->setupWarning().empty()) std::cerr << "kosmara render: " << viewer->setupWarning() << "\n";
    r.effects.ApplyTo(*viewer);

    Runner runner(play, std::cout, std::cerr);
    Cadence frames(r.every, 0);
    int written = 0;
    bool failed = false;
    kosmara::viewer::Image image;
    // PNG encoding runs beside the game: the next frames are played and drawn meanwhile.
    kosmara::viewer::FrameWriter writer;
    std::string writeError;
    RunnerHooks hooks;
    hooks.started = [&](engine::World& world) {
        world.screen().width = width;
        world.screen().height = height;
    };
    hooks.afterFrame = [&](engine::World& world, int64_t) {
        // Named after the multiple of --every this frame takes.
        double label = 0;
        if (failed || !frames.Take(world.time().nowPrecise(), world.time().delta(), label)) return;
        viewer->Draw(world);
        viewer->ReadPixels(image);
        const std::string path = (std::filesystem::path(r.outDir) / FrameName(label)).string();
        // A refused frame means an earlier one failed: say which, once, when it is found out.
        if (!writer.Push(image, path)) {
            writer.Finish(writeError);
            std::cerr << "kosmara render: " << writeError << "; no further frames are written\n";
            failed = true;
            return;
        }
        ++written;
        if (!r.video.empty()) drawn.push_back({path, world.time().unscaledNow()});
    };
    double end = 0;
    hooks.afterFrame = [inner = std::move(hooks.afterFrame), &end](engine::World& world, int64_t i) {
        end = world.time().unscaledNow();
        inner(world, i);
    };
    runner.SetHooks(std::move(hooks));
    const int rc = runner.Run();
    if (!failed && !writer.Finish(writeError)) {  // one of the last frames failed
        std::cerr << "kosmara render: " << writeError << "; no further frames are written\n";
        failed = true;
    }
    if (rc != 0) return rc;
    if (failed) return 1;
    if (!play.quiet) std::cout << "render: " << written << " frames in " << r.outDir << "\n";
    if (r.video.empty()) return 0;
    std::string why;
    const bool joined = VideoJoin::Write(drawn, end, play.audioFile, r.video, why);
    if (soundForVideoOnly) std::filesystem::remove(play.audioFile, ec);
    if (!joined) {
        std::cerr << "kosmara render: --video: " << why << "; the frames are in " << r.outDir
                  << (soundForVideoOnly ? std::string() : " and the sound in " + play.audioFile) << "\n";
        return 1;
    }
    if (!play.quiet) std::cout << "render: video " << r.video << "\n";
    return 0;
}

}  // namespace

void AddRenderCommand(CLI::App& app, int& exitCode) {
    auto play = std::make_shared<PlayOptions>();
    play->command = "render";
    auto render = std::make_shared<RenderOptions>();
    CLI::App* cmd =
        app.add_subcommand("render", "Play headless like `play` and write PNG frames (software GL)");
    AddPlayOptions(*cmd, *play);
    cmd->add_option("--out", render->outDir, "Folder for the frames (made if missing)")->required();
    cmd->add_option("--every", render->every, "Game seconds between frames")->capture_default_str();
    cmd->add_option("--size", render->size, "Frame size WIDTHxHEIGHT (also the game's screen size)")
        ->capture_default_str();
    cmd->add_option("--video", render->video,
                    "Also join the frames and the sound into this video (e.g. run.mp4) with ffmpeg, when it "
                    "is installed")
        ->type_name("FILE");
    render->effects.AddTo(*cmd);
    cmd->callback([play, render, &exitCode] { exitCode = RunRender(*play, *render); });
}

}  // namespace kosmara::app
