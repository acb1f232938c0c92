// A sound asset: its name and length, and once its file is decoded, the samples that the mixer plays.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {

// Decoded 16-bit samples, interleaved by channel; shared by every world that loads the same file.
struct AudioClipData {
    std::vector<int16_t> samples;
    int32_t frequency = 0;
    int32_t channels = 0;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double seconds() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

class AudioClip : public Asset {
    KOSMARA_OBJECT(AudioClip, Asset)

    AudioClip() = default;
    explicit AudioClip(std::string clipName, float seconds = 0.0f) : length(seconds) {
        name = std::move(clipName);
    }

    // Seconds at pitch 1; once a file is decoded, the file's own length.
    float length = 0.0f;
    int32_t frequency = 44100;
    int32_t channels = 2;
    // The sound file under content/sounds/ (WAV or Ogg Vorbis); empty: a clip with no samples.
    std::string file;

    int samples() const { return static_cast<int>(length * static_cast<float>(frequency)); }

    // The decoded samples, or null for a clip without a file (it plays silently).
    const AudioClipData* data() const { return data_.get(); }
    const std::shared_ptr<const AudioClipData>& sharedData() const { return data_; }
    // Takes decoded samples; length, frequency and channels follow them.
    void SetData(std::shared_ptr<const AudioClipData> data);

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("length", length, "Seconds at pitch 1; a decoded file sets its own length");
        f("frequency", frequency, "Samples per second; a decoded file sets its own");
        f("channels", channels, "Channels of the sound; a decoded file sets its own");
        f("file", file, "Sound file under content/sounds/ (WAV or Ogg Vorbis); empty plays silently");
    }

private:
    std::shared_ptr<const AudioClipData> data_;
};

}  // namespace engine
