// Writing 16-bit PCM sound as a RIFF WAVE file, whole, through the atomic output writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kosmara::app {

class WavFile {
public:
    // The 44-byte header of `dataBytes` of 16-bit PCM with `channels` at `rate`.
    static std::string Header(int rate, int channels, uint32_t dataBytes);
    // Writes `samples` (interleaved) to `path`; false with the reason.
    static bool Write(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples,
                      std::string& error);
    // The most sample bytes a WAV file can hold (its sizes are 32-bit).
    static constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;
};

}  // namespace kosmara::app
