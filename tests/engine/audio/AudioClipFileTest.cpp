// Clip assets with sound files: each kind of file gives samples or a located content error, and the
// file's length wins over an authored one (with a warning when they disagree).
#include "engine/audio/AudioClipFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A content folder in the temporary directory with sounds/ made by the test.
class AudioClipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Global());
        root =
            fs::temp_directory_path() /
            ("kosmara-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "sounds");
        fs::create_directories(root / "assets");
    }
    void TearDown() override { fs::remove_all(root); }

    // A sound file written by libsndfile: `frames` of a 440 Hz tone at `rate`.
    void WriteSound(const std::string& name, int format, int rate, int channels, int frames) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* f = sf_open((root / "sounds" / name).c_str(), SFM_WRITE, &info);
        ASSERT_TRUE(f) << sf_strerror(nullptr);
        std::vector<float> samples(static_cast<size_t>(frames * channels));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(2 * 3.14159265f * 440.0f * static_cast<float>(i / channels) / rate);
        sf_writef_float(f, samples.data(), frames);
        sf_close(f);
    }
    void WriteBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(root / "sounds" / name, std::ios::binary) << bytes;
    }
    std::string ReadBytes(const std::string& name) {
        std::ifstream in(root / "sounds" / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Loads one clip asset entry; returns the errors.
    std::vector<ContentError> Load(const std::string& entry) {
        std::ofstream(root / "assets" / "clips.json") << "[" << entry << "]";
        return catalogue.AddFolder(root / "assets", "assets");
    }
    AudioClip* Clip() {
        auto all = catalogue.All(AudioClip::StaticType());
        return all.empty() ? nullptr : static_cast<AudioClip*>(all.front());
    }

    fs::path root;
    AssetCatalogue catalogue;
};

TEST_F(AudioClipFileTest, GoodFilesDecodeAndGiveTheLength) {
    struct Case {
        const char* name;
        int format, rate, channels, frames;
    };
    const Case cases[] = {
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 24000, 1, 12000},
        {"stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, 22050},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000, 1, 24000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSound(c.name, c.format, c.rate, c.channels, c.frames);
        std::string why;
        fs::path file;
        ASSERT_TRUE(AudioClipFile::Resolve(root, c.name, file, why)) << why;
        auto data = AudioClipFile::Decode(file, why);
        ASSERT_TRUE(data) << why;
        EXPECT_EQ(data->frequency, c.rate);
        EXPECT_EQ(data->channels, c.channels);
        EXPECT_EQ(data->frames(), c.frames);
        int16_t peak = 0;
        for (int16_t v : data->samples)
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
        EXPECT_NEAR(peak, 16384, 600);  // the tone at half scale
    }
    // Through the catalogue: the file's half second replaces the authored length, with a warning.
    EXPECT_TRUE(Load(R"({"type": "AudioClip", "name": "Tone", "file": "mono.wav", "length": 3})").empty());
    ASSERT_TRUE(Clip());
    EXPECT_FLOAT_EQ(Clip()->length, 0.5f);
    EXPECT_EQ(Clip()->frequency, 24000);
    ASSERT_EQ(catalogue.warnings().size(), 1u);
    EXPECT_EQ(catalogue.warnings()[0].ToString(),
              "assets/clips.json: /0/length: the authored length 3 s disagrees with sounds/mono.wav, which "
              "lasts 0.5000 s; the file's length is used");
}

TEST_F(AudioClipFileTest, AnAgreeingOrMissingLengthIsNoWarning) {
    WriteSound("mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 24000, 1, 12000);
    EXPECT_TRUE(Load(R"({"type": "AudioClip", "name": "A", "file": "mono.wav", "length": 0.5},
                         {"type": "AudioClip", "name": "B", "file": "mono.wav"})")
                    .empty());
    EXPECT_TRUE(catalogue.warnings().empty());
    EXPECT_EQ(catalogue.All(AudioClip::StaticType()).size(), 2u);
}

TEST_F(AudioClipFileTest, BadFilesAreLocatedContentErrors) {
    WriteSound("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 24000, 1, 24000);
    const std::string good = ReadBytes("good.wav");
    WriteBytes("truncated.wav", good.substr(0, good.size() / 2));
    WriteBytes("header-only.wav", good.substr(0, 44));
    WriteBytes("text.wav", "this is not a sound file, only some words in a file named like one\n");
    WriteBytes("empty.ogg", "");
    fs::create_directories(root / "sounds" / "folder.wav");
    // A tenth of a second of FLAC whose STREAMINFO promises just under ten minutes at 192 kHz stereo:
    // 460 MB of samples once allocated before the read found it short.
    WriteSound("lying.wav", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 192000, 2, 19200);
    std::string flac = ReadBytes("lying.wav");
    ASSERT_EQ(flac.compare(0, 4, "fLaC"), 0);
    const uint64_t promised = 600 * 192000 - 1;
    for (int i = 0; i < 4; ++i)  // the low 32 of the 36-bit sample count, the last bytes of its field
        flac[8 + 14 + static_cast<size_t>(i)] = static_cast<char>(promised >> (24 - 8 * i));
    WriteBytes("lying.wav", flac);
    struct Case {
        const char* name;
        const char* file;
        const char* error;  // the start of the message after the location
    };
    const Case cases[] = {
        {"Truncated", "truncated.wav",
         "sounds/truncated.wav: is cut short: its header promises 48000 bytes of samples, the file holds"},
        {"HeaderOnly", "header-only.wav", "sounds/header-only.wav: "},
        {"NotAudio", "text.wav", "sounds/text.wav: not a sound file libsndfile reads"},
        {"Empty", "empty.ogg", "sounds/empty.ogg: not a sound file libsndfile reads"},
        {"Missing", "gone.wav", "no sound file sounds/gone.wav"},
        {"DecodesTooLarge", "lying.wav", "sounds/lying.wav: decodes to more than 64 MiB of samples"},
        {"Folder", "folder.wav", "no sound file sounds/folder.wav"},
        {"OtherKind", "tone.mp3", "sounds/tone.mp3: a sound file ends in .wav or .ogg"},
        {"LeavesTheFolder", "../assets/clips.wav", "sounds/../assets/clips.wav: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetCatalogue fresh;
        std::ofstream(root / "assets" / "clips.json")
            << R"([{"type": "AudioClip", "name": "Bad", "file": ")" << c.file << R"("}])";
        const std::vector<ContentError> errors = fresh.AddFolder(root / "assets", "assets");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].file, "assets/clips.json");
        EXPECT_EQ(errors[0].pointer, "/0/file");
        EXPECT_EQ(errors[0].message.rfind(c.error, 0), 0u) << errors[0].message;
        EXPECT_TRUE(fresh.All(AudioClip::StaticType()).empty());  // a file with errors adds nothing
    }
}

}  // namespace
