// A sound asset, described in content by its name and length (no samples are kept).
#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioClip : public Asset {
    KOSMARA_OBJECT(AudioClip, Asset)

    AudioClip() = default;
    explicit AudioClip(std::string clipName, float seconds = 0.0f) : length(seconds) {
        name = std::move(clipName);
    }

    // Seconds at pitch 1.
    float length = 0.0f;
    int32_t frequency = 44100;
    int32_t channels = 2;

    int samples() const { return static_cast<int>(length * static_cast<float>(frequency)); }

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("length", length);
        f("frequency", frequency);
        f("channels", channels);
    }
};

}  // namespace engine
