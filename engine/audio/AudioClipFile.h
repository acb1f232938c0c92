// Sound files of clip assets: finding them under content/sounds/ and decoding WAV and Ogg Vorbis.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipFile {
public:
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    static constexpr double kMaxSeconds = 600;  // ten minutes of sound is far past any game clip
    // Decoded samples are kept for the process: a small compressed file (or a header that lies) may
    // not make them larger than the largest file read.
    static constexpr uintmax_t kMaxDecodedBytes = kMaxFileBytes;

    // The file `root`/sounds/`path`, if it is a regular file inside that folder; else false and why.
    static bool Resolve(const std::filesystem::path& root, std::string_view path, std::filesystem::path& file,
                        std::string& why);
    // The file's samples as 16-bit PCM, or null and why ("not a sound file", "cut short", ...).
    // Decoded files are kept for the process, keyed by path, size and change time.
    static std::shared_ptr<const AudioClipData> Decode(const std::filesystem::path& file, std::string& why);
};

}  // namespace engine
