// Decoding through libsndfile, which reads WAV and Ogg Vorbis alike.
#include "engine/audio/AudioClipFile.h"

#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <tuple>

#include "engine/data/ContentPath.h"

namespace engine {
namespace {

// Turns a sound path from content into a file inside the sounds folder, and that file into 16-bit
// samples. Resolving settles the name, location and size; decoding then looks in a process-wide
// cache under a lock and opens the file only on a miss. A miss checks the RIFF sizes first, then
// libsndfile's header against the limits, then reads the samples. Failures come back as false or
// null with the reason in `why`, and a failed decode is not cached, so a later call tries again.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

using CacheKey = std::tuple<std::string, uintmax_t, int64_t>;

std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

std::map<CacheKey, std::shared_ptr<const AudioClipData>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const AudioClipData>> cache;
    return cache;
}

// WAV sizes are little-endian whatever the machine. The top byte is widened to unsigned before its
// shift, because 0x80 or more shifted by 24 does not fit a signed int.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// libsndfile plays a WAV whose data chunk was cut off as a shorter sound; a clip cut short is broken
// content, so the RIFF chunk sizes are checked against the file. Empty when whole (or not a WAV).
std::string CutShort(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return {};
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    uintmax_t at = 12;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t length = Le32(chunk + 4);
        // The min keeps the unsigned subtraction from wrapping. With a file of 100 bytes and the
        // data chunk at 36, 100 - 44 = 56 bytes are left for samples.
        const uintmax_t left = size - std::min(size, at + 8);
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (length > left && length != 0xFFFFFFFFu)
                return "is cut short: its header promises " + std::to_string(length) +
                       " bytes of samples, the file holds " + std::to_string(left);
            return {};
        }
        // Chunks are padded to an even length, and the pad byte is not counted in their size:
        // after a 16-byte chunk at 12 the next is at 36, after a 5-byte one at 26.
        at += 8 + length + (length & 1);
        in.seekg(static_cast<std::streamoff>(at));
    }
    return {};
}

std::shared_ptr<const AudioClipData> DecodeUncached(const std::filesystem::path& file, std::string& why) {
    if (std::string cut = CutShort(file); !cut.empty()) {
        why = std::move(cut);
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        why = std::string("not a sound file libsndfile reads (WAV or Ogg Vorbis): ") + sf_strerror(nullptr);
        return nullptr;
    }
    // Closes the handle on every return below, the refusals as well as the success.
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{sf};
    if (info.channels < 1 || info.channels > 2) {
        why = "has " + std::to_string(info.channels) + " channels; a clip is mono or stereo";
        return nullptr;
    }
    if (info.samplerate < 8000 || info.samplerate > 192000) {
        why = "has a sample rate of " + std::to_string(info.samplerate) + " Hz; 8000 to 192000 are played";
        return nullptr;
    }
    if (info.frames <= 0) {
        why = "holds no samples";
        return nullptr;
    }
    if (static_cast<double>(info.frames) / info.samplerate > AudioClipFile::kMaxSeconds) {
        why = "is longer than ten minutes";
        return nullptr;
    }
    // Within ten minutes at most 192000 x 2 x 600 samples, so the product does not overflow.
    if (static_cast<uintmax_t>(info.frames) * static_cast<uintmax_t>(info.channels) * sizeof(short) >
        AudioClipFile::kMaxDecodedBytes) {
        // 44100 Hz stereo takes 176400 bytes a second, so such a file meets this limit after about
        // 380 seconds, before the ten-minute one.
        why = "decodes to more than " + std::to_string(AudioClipFile::kMaxDecodedBytes >> 20) +
              " MiB of samples";
        return nullptr;
    }
    auto data = std::make_shared<AudioClipData>();
    data->frequency = info.samplerate;
    data->channels = info.channels;
    data->samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_short(sf, data->samples.data(), info.frames);
    // The error is looked at before the count, so a decoder failure is reported with its own text
    // and not as a short file.
    if (sf_error(sf) != SF_ERR_NO_ERROR) {
        why = std::string("cannot be decoded: ") + sf_strerror(sf);
        return nullptr;
    }
    if (read != info.frames) {
        why = "is cut short: its header promises " + std::to_string(info.frames) + " frames, it holds " +
              std::to_string(read);
        return nullptr;
    }
    return data;
}

}  // namespace

// `file` is written only on success. The ending is compared case-sensitively, so "a.WAV" is
// refused.
bool AudioClipFile::Resolve(const std::filesystem::path& root, std::string_view path,
                            std::filesystem::path& file, std::string& why) {
    why = ContentPath::Problem(path);
    if (!why.empty()) return false;
    if (!EndsWith(path, ".wav") && !EndsWith(path, ".ogg")) {
        why = "a sound file ends in .wav or .ogg";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(root / "sounds", ec);
    const std::filesystem::path candidate = std::filesystem::weakly_canonical(folder / std::string(path), ec);
    if (ec) {
        why = "cannot resolve sounds/" + std::string(path);
        return false;
    }
    // Links and dots are already resolved here, so real locations are compared: ship/on.wav stays
    // below the folder, while a link that points out of it gives a relative path beginning with
    // "..".
    const auto rel = candidate.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") {
        why = "sounds/" + std::string(path) + " leaves the sounds folder";
        return false;
    }
    if (!std::filesystem::is_regular_file(candidate, ec)) {
        why = "no sound file sounds/" + std::string(path);
        return false;
    }
    if (std::filesystem::file_size(candidate, ec) > kMaxFileBytes) {
        why = "sounds/" + std::string(path) + " is larger than 64 MiB";
        return false;
    }
    file = candidate;
    return true;
}

std::shared_ptr<const AudioClipData> AudioClipFile::Decode(const std::filesystem::path& file,
                                                           std::string& why) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
    // An edited file gets a new key and is decoded again; the entry of its older state stays in
    // the map.
    const CacheKey key{file.string(), size, static_cast<int64_t>(stamp)};
    // Held through the decode too: two callers asking for the same file decode it once, but loads
    // of different files wait for each other.
    std::lock_guard lock(CacheMutex());
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    auto data = DecodeUncached(file, why);
    if (data) Cache()[key] = data;
    return data;
}

}  // namespace engine
