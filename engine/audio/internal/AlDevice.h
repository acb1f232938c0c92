// The OpenAL side of the mixer: a device and its context (a sound card, or the offline loopback
// device of ALC_SOFT_loopback), a pool of sources and one buffer per decoded clip. Only engine/audio
// includes this header, so OpenAL's types stay inside the audio folder.
#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio_internal {

class AlDevice {
public:
    // The default output device; null with the reason when there is none (a server, CI).
    static std::unique_ptr<AlDevice> OpenDefault(std::string& why);
    // A device that plays nothing and mixes on request; null with the reason where OpenAL lacks
    // ALC_SOFT_loopback (the web build's OpenAL).
    static std::unique_ptr<AlDevice> OpenLoopback(int rate, std::string& why);
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    bool loopback() const { return render_ != nullptr; }
    int rate() const { return rate_; }
    // Makes this device's context the current one (there is one current context per process).
    void MakeCurrent();
    // Loopback only: mixes `frames` stereo frames of 32-bit float into `out`.
    void Render(float* out, int frames);

    // A fresh source (0 when OpenAL has no more); give it back with Release.
    ALuint Acquire();
    void Release(ALuint source);
    // The buffer of `data`, made on first use; `reversed` holds the samples back to front.
    ALuint BufferFor(const std::shared_ptr<const AudioClipData>& data, bool reversed);
    bool spatializeStereo() const { return spatializeStereo_; }
    // Sources in use.
    int active() const { return active_; }

private:
    using RenderFn = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
    AlDevice(ALCdevice* device, ALCcontext* context, RenderFn render, int rate);

    struct Buffers {
        std::shared_ptr<const AudioClipData> data;  // kept alive while its buffers exist
        ALuint forward = 0, backward = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    RenderFn render_;
    int rate_;
    bool spatializeStereo_ = false;
    std::vector<ALuint> free_;
    int active_ = 0;
    std::unordered_map<const AudioClipData*, Buffers> buffers_;
};

}  // namespace engine::audio_internal
