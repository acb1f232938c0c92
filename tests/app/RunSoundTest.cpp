// `--audio FILE`: a run's sound mixed offline into a WAV file, the same bytes for equal runs, and heard
// where the scripted flight makes it (the lasers, the thrusters, the warp).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/RunSound.h"
#include "support/Pcm.h"
#include "tests/app/RunnerFixture.h"

namespace {

using kosmara::testing::Pcm;

class RunSoundTest : public kosmara::testing::RunnerFixture {
protected:
    std::string ReadFile(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static uint32_t Le32(const std::string& s, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<size_t>(i)]);
        return v;
    }
    static uint64_t Fnv1a(const std::string& s) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ull;
        return h;
    }
    // The flight of content/demo/space-flight.json for `seconds`, its sound in `wav`.
    Result Fly(double seconds, const std::string& wav) {
        kosmara::app::PlayOptions o = SceneOptions("SpaceDemo", seconds);
        o.inputFile = DemoScript("space-flight.json");
        o.audioFile = (dir_ / wav).string();
        return Play(o);
    }
};

TEST_F(RunSoundTest, ASeededSpaceDemoFlightGivesItsPinnedSound) {
    const Result r = Fly(7, "a.wav");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string wav = ReadFile("a.wav");
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(wav, 24), 48000u);          // rate
    EXPECT_EQ(Le32(wav, 20) & 0xFFFF, 1u);     // PCM
    EXPECT_EQ(Le32(wav, 20) >> 16, 2u);        // stereo
    EXPECT_EQ(Le32(wav, 32) >> 16, 16u);       // bits
    EXPECT_EQ(Le32(wav, 40), 7u * 48000 * 4);  // seven seconds at 60 frames a second
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);

    std::vector<int16_t> samples((wav.size() - 44) / 2);
    std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    const Pcm pcm{samples, 48000};
    EXPECT_LT(pcm.Rms(0.0, 0.45), 1e-4);              // nothing sounds before the lasers at 0.5 s
    EXPECT_GT(pcm.Rms(0.55, 1.0), 0.05);              // lasers and thrusters
    EXPECT_LT(pcm.Rms(3.8, 3.95), 1e-3);              // the thrusters faded out at 3.5 s, nothing fires
    EXPECT_GT(pcm.Rms(6.2, 7.0), pcm.Rms(4.3, 4.6));  // the warp's roar joins the thrusters

    // A change of any sound, clip, level or timing shows here; update the constant with the reason.
    EXPECT_EQ(Fnv1a(wav.substr(44)), 0x1d1fa0c9fffae797ull) << std::hex << Fnv1a(wav.substr(44));
    ASSERT_EQ(Fly(7, "b.wav").code, 0);
    EXPECT_EQ(ReadFile("b.wav"), wav);
}

TEST_F(RunSoundTest, TheAudioFileIsCheckedLikeEveryOutput) {
    kosmara::app::PlayOptions o = SceneOptions("SpaceDemo", 1);
    o.audioFile = (dir_ / "no-such-folder" / "a.wav").string();
    Result r = Play(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--audio"), std::string::npos) << r.err;
    o.audioFile = dir_.string();
    r = Play(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("is a folder, not a file"), std::string::npos) << r.err;
    o.audioFile = (dir_ / "same.json").string();
    o.summaryFile = o.audioFile;
    r = Play(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("are the same file"), std::string::npos) << r.err;
}

TEST_F(RunSoundTest, WithoutAudioNothingIsMixed) {
    kosmara::app::PlayOptions o = SceneOptions("SpaceDemo", 1);
    const Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("sound:"), std::string::npos);
}

}  // namespace
