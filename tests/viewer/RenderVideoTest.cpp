// `kosmara render --video`: frames and sound joined by ffmpeg into one file, and a plain message when
// ffmpeg is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Both tests build a shell command with Render, run it through std::system, then judge the exit
// status and the files left in a scratch folder. Render only returns the text, so Err has
// something to read only after the command has run. The constructor empties the folder and the
// destructor deletes it, so checks must happen while the Scratch object lives.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("kosmara-video-test-" + std::to_string(getpid()));
    Scratch() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string Render(const std::string& extra) const {
        // `extra` goes before the redirections; stderr lands in err.txt, overwritten on each run.
        return std::string(KOSMARA_BINARY) +
               " render --scene SpaceDemo --pilot none --seconds 1 --every 0.5 --size 160x90 --quiet --out " +
               (dir / "frames").string() + " --settings " + (dir / "settings.json").string() + " " + extra +
               " >/dev/null 2>" + (dir / "err.txt").string();
    }
    std::string Err() const {
        std::ifstream in(dir / "err.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST(RenderVideo, FramesAndSoundBecomeOneVideo) {
    // Checked before Scratch is built, so a skip leaves no folder behind.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ffmpeg on this machine";
    Scratch s;
    const std::string cmd = s.Render("--video " + (s.dir / "run.mp4").string());
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << s.Err();
    EXPECT_GT(fs::file_size(s.dir / "run.mp4"), 1000u);
    // The sound made only for the video is gone, and so are the join's own files.
    for (const auto& e : fs::directory_iterator(s.dir / "frames"))
        EXPECT_EQ(e.path().extension(), ".png") << e.path();
    // rfind with position 0 is a prefix test: "run.mp4" gives npos and passes, ".run-x" gives 0
    // and fails.
    for (const auto& e : fs::directory_iterator(s.dir))
        EXPECT_NE(e.path().filename().string().rfind(".run", 0), 0u) << e.path();
    const std::string probe = "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " +
                              (s.dir / "run.mp4").string() + " > " + (s.dir / "streams.txt").string();
    // Without a working ffprobe the stream checks are passed over and the test still counts.
    if (std::system(probe.c_str()) == 0) {
        std::ifstream in(s.dir / "streams.txt");
        const std::string streams{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(streams.find("video"), std::string::npos) << streams;
        EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
    }
}

TEST(RenderVideo, WithoutFfmpegItSaysSoAndKeepsTheFrames) {
    Scratch s;
    // The PATH prefix applies to this one command. KOSMARA_BINARY must contain a slash, since a
    // bare name would not be found either.
    const std::string cmd = "PATH=/nonexistent " + s.Render("--video " + (s.dir / "run.mp4").string() +
                                                            " --audio " + (s.dir / "run.wav").string());
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(s.Err().find("ffmpeg is not installed (Debian: apt-get install ffmpeg), so no video was made; "
                           "the frames are in"),
              std::string::npos)
        << s.Err();
    EXPECT_TRUE(fs::exists(s.dir / "frames" / "frame-0001.000.png"));
    // Asked for with --audio, so the sound must outlast the failed join.
    EXPECT_TRUE(fs::exists(s.dir / "run.wav"));
    EXPECT_FALSE(fs::exists(s.dir / "run.mp4"));
}

}  // namespace
