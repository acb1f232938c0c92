// ffmpeg's concat demuxer takes the frames with their durations; the result is written beside the
// video under a temporary name and renamed over it, so a failed join leaves no half video.
#include "app/VideoJoin.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/AtomicFile.h"

// Turns timed frame images and a sound file into one video by running ffmpeg as a child process
// and waiting for it. Write lays down a list of frames and durations, starts ffmpeg on it, and
// renames the finished output onto the target. Both intermediate files are dot files in the
// target's folder.
extern char** environ;

namespace kosmara::app {
namespace {

namespace fs = std::filesystem;

// A path inside single quotes of an ffconcat file.
std::string Quoted(const std::string& path) {
    std::string out = "'";
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    for (char c : path)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

bool VideoJoin::Write(const std::vector<Frame>& frames, double end, const std::string& wav,
                      const std::string& video, std::string& error) {
    if (frames.empty()) {
        error = "no frames were drawn, so there is no video to make";
        return false;
    }
    std::error_code ec;
    const fs::path target = fs::absolute(video, ec);
    const fs::path list = target.parent_path() / ("." + target.filename().string() + ".frames.txt");
    // The extension stays last because ffmpeg picks the container from it: clip.mp4 is first
    // written as .clip.partial.mp4. Sharing the target's folder keeps the later rename on one
    // filesystem.
    const fs::path partial =
        target.parent_path() / ("." + target.stem().string() + ".partial" + target.extension().string());
    std::string text = "ffconcat version 1.0\n";
    char buf[64];
    for (size_t i = 0; i < frames.size(); ++i) {
        // Each frame lasts until the next one's time, so the list must be in time order. Frames at
        // 0 and 0.5 with an end of 1.2 get 0.5 and 0.7 seconds.
        const double until = i + 1 < frames.size() ? frames[i + 1].at : std::max(end, frames[i].at + 0.001);
        // The floor of one millisecond keeps frames with equal times from getting a zero duration.
        std::snprintf(buf, sizeof buf, "%.6f", std::max(until - frames[i].at, 0.001));
        text += "file " + Quoted(fs::absolute(frames[i].file, ec).string()) + "\nduration " + buf + "\n";
    }
    text += "file " + Quoted(fs::absolute(frames.back().file, ec).string()) +
            "\n";  // the last one's duration counts only so
    if (!engine::AtomicFile::WriteWhole(list.string(), text, error)) return false;

    // The list holds absolute paths, which the concat demuxer accepts only with -safe 0. The pad
    // filter rounds odd sizes up, as yuv420p with libx264 needs even ones: 641x359 becomes
    // 642x360.
    const std::vector<std::string> args = {"ffmpeg",
                                           "-nostdin",
                                           "-y",
                                           "-loglevel",
                                           "error",
                                           "-f",
                                           "concat",
                                           "-safe",
                                           "0",
                                           "-i",
                                           list.string(),
                                           "-i",
                                           wav,
                                           "-map",
                                           "0:v",
                                           "-map",
                                           "1:a",
                                           "-vf",
                                           "pad=ceil(iw/2)*2:ceil(ih/2)*2,fps=30",
                                           "-c:v",
                                           "libx264",
                                           "-pix_fmt",
                                           "yuv420p",
                                           "-c:a",
                                           "aac",
                                           "-b:a",
                                           "192k",
                                           partial.string()};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int status = 0;
#ifdef __EMSCRIPTEN__
    const int spawned = ENOSYS;  // a browser page starts no programs
#else
    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno, so the checks below test its
    // result directly.
    const int spawned = posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ);
    if (spawned == 0) waitpid(pid, &status, 0);
#endif
    // Done before the outcome is examined, so the returns below need not remove the list
    // themselves.
    fs::remove(list, ec);
    if (spawned != 0) {
        error = spawned == ENOENT
                    ? "ffmpeg is not installed (Debian: apt-get install ffmpeg), so no video was made"
                    : std::string("ffmpeg could not be started: ") + std::strerror(spawned);
        return false;
    }
    // A child ended by a signal has not exited normally and counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(partial, ec);
        error = "ffmpeg failed to join the frames and the sound (its message is above)";
        return false;
    }
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        error = "could not put the video in place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace kosmara::app
