// RIFF WAVE: "RIFF" size "WAVE", a "fmt " chunk of PCM format, a "data" chunk; little-endian throughout.
#include "app/WavFile.h"

#include <bit>

#include "engine/core/AtomicFile.h"

namespace kosmara::app {
namespace {

// Builds a WAV header field by field and sends it, then the samples, through one atomic file. The
// length is checked before the header is built, so its 32-bit sizes cannot wrap.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string WavFile::Header(int rate, int channels, uint32_t dataBytes) {
    std::string h = "RIFF";
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36.
    Put32(h, 36 + dataBytes);
    h += "WAVEfmt ";
    Put32(h, 16);
    Put16(h, 1);  // PCM
    Put16(h, static_cast<uint16_t>(channels));
    Put32(h, static_cast<uint32_t>(rate));
    // Bytes per second at 2 bytes a sample: 48000 Hz stereo gives 192000.
    Put32(h, static_cast<uint32_t>(rate * channels * 2));
    Put16(h, static_cast<uint16_t>(channels * 2));
    Put16(h, 16);
    h += "data";
    Put32(h, dataBytes);
    return h;
}

bool WavFile::Write(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples,
                    std::string& error) {
    static_assert(std::endian::native == std::endian::little, "samples are written as they lie in memory");
    const uint64_t bytes = samples.size() * sizeof(int16_t);
    // At the limit the RIFF size is exactly 0xFFFFFFFF; no samples at all still gives a bare
    // header.
    if (bytes > kMaxDataBytes) {
        error = "the sound is too long for a WAV file (4 GiB of samples at most)";
        return false;
    }
    const std::string header = Header(rate, channels, static_cast<uint32_t>(bytes));
    engine::AtomicFile f;
    // The chain stops at the first failure, so Commit runs only after both writes succeed.
    return f.Open(path, error) && f.Write(header.data(), header.size()) && f.Write(samples.data(), bytes) &&
           f.Commit(error);
}

}  // namespace kosmara::app
