// Reading mixed sound in tests: loudness and zero crossings over a stretch of interleaved stereo
// 16-bit samples, and synthetic clip data to play.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace kosmara::testing {

struct Pcm {
    const std::vector<int16_t>& samples;
    int rate;

    size_t Frame(double seconds) const {
        return std::min(samples.size() / 2, static_cast<size_t>(std::llround(seconds * rate)));
    }
    // Root mean square of one channel (0 left, 1 right) from `from` to `to` seconds, full scale 1.
    double Rms(int channel, double from, double to) const {
        const size_t a = Frame(from), b = Frame(to);
        double sum = 0;
        for (size_t i = a; i < b; ++i) {
            const double v = samples[i * 2 + static_cast<size_t>(channel)] / 32768.0;
            sum += v * v;
        }
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    }
    double Rms(double from, double to) const { return std::hypot(Rms(0, from, to), Rms(1, from, to)); }
    // Mean of one channel, for clips of constant level.
    double Mean(int channel, double from, double to) const {
        const size_t a = Frame(from), b = Frame(to);
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += samples[i * 2 + static_cast<size_t>(channel)] / 32768.0;
        return b > a ? sum / static_cast<double>(b - a) : 0.0;
    }
    // Sign changes of the left channel per second between `from` and `to` seconds.
    double CrossingsPerSecond(double from, double to) const {
        const size_t a = Frame(from), b = Frame(to);
        int n = 0;
        for (size_t i = a + 1; i < b; ++i)
            if ((samples[(i - 1) * 2] < 0) != (samples[i * 2] < 0)) ++n;
        return n / (to - from);
    }
};

// Mono 16-bit samples at `rate`: a sine of `hz` (0: a constant level) at `amplitude` of full scale.
inline std::shared_ptr<const engine::AudioClipData> ToneData(double seconds, double hz,
                                                             double amplitude = 0.5, int rate = 48000) {
    auto d = std::make_shared<engine::AudioClipData>();
    d->frequency = rate;
    d->channels = 1;
    const auto n = static_cast<size_t>(std::llround(seconds * rate));
    d->samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double v = hz > 0 ? std::sin(2 * M_PI * hz * static_cast<double>(i) / rate) : 1.0;
        d->samples[i] = static_cast<int16_t>(std::lrint(v * amplitude * 32767));
    }
    return d;
}

}  // namespace kosmara::testing
