// Opening OpenAL devices quietly and keeping their sources and buffers.
#include "engine/audio/internal/AlDevice.h"

#ifdef __has_include
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace engine::audio_internal {
namespace {

// Enough for every one-shot of a large battle; OpenAL Soft's default is 256 in all.
constexpr ALCint kMonoSources = 1024;
constexpr ALCint kStereoSources = 64;

// ALSA and OpenAL Soft print their failed probes to stderr; a missing device is reported once, by us.
class QuietStderr {
public:
    // Swaps the file descriptor itself, so output that C libraries write directly is caught too.
    // The swap holds for the whole process, so the object should live only as long as the noisy
    // call.
    QuietStderr() {
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Redirects only when the duplicate was made; without it the destructor could not bring
        // stderr back.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

void QuietLibraryLog() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);  // a user who sets it keeps it
}

}  // namespace

// Takes over the device and the context, which the destructor frees. The context has to be current
// before the al calls below, since they act on the current context.
AlDevice::AlDevice(ALCdevice* device, ALCcontext* context, RenderFn render, int rate)
    : device_(device), context_(context), render_(render), rate_(rate) {
    MakeCurrent();
#ifdef AL_SOFT_source_spatialize
    spatializeStereo_ = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
#endif
    // Gain falls as reference distance / distance at the default rolloff, with the distance held
    // between the reference and the maximum: reference 1 and distance 4 give 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f);  // warp speeds would bend every sound beyond recognition
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// The context is then detached before it is destroyed, and the device closes last. Only sources
// given back through Release are in free_, so release them before the device goes.
AlDevice::~AlDevice() {
    MakeCurrent();
    for (ALuint s : free_)
        alDeleteSources(1, &s);
    for (auto& [data, b] : buffers_) {
        if (b.forward) alDeleteBuffers(1, &b.forward);
        if (b.backward) alDeleteBuffers(1, &b.backward);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::unique_ptr<AlDevice> AlDevice::OpenDefault(std::string& why) {
    QuietLibraryLog();
    ALCdevice* device = nullptr;
    {
        // Its own block, so stderr is back before anything else runs.
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        why = "no sound device could be opened";
        return nullptr;
    }
    const ALCint attrs[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        alcCloseDevice(device);
        why = "the sound device refused a context";
        return nullptr;
    }
    ALCint rate = 0;
    // No rate was asked for, so this reads the one the device really runs at.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AlDevice>(new AlDevice(device, context, nullptr, rate));
}

std::unique_ptr<AlDevice> AlDevice::OpenLoopback(int rate, std::string& why) {
    QuietLibraryLog();
#if defined(ALC_SOFT_loopback)
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        why = "this OpenAL has no loopback device (ALC_SOFT_loopback) to mix offline";
        return nullptr;
    }
    // Extension functions are looked up at run time, as the library need not export them for
    // linking.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        why = "this OpenAL names ALC_SOFT_loopback but lacks its functions";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        why = "the loopback device did not open";
        return nullptr;
    }
    // Float output, mixed and quantised by us: no dither, no limiter, so equal runs give equal bytes.
    std::vector<ALCint> attrs = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate,
        ALC_MONO_SOURCES,         kMonoSources,    ALC_STEREO_SOURCES,   kStereoSources};
#ifdef ALC_HRTF_SOFT
    attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
#endif
#ifdef ALC_OUTPUT_LIMITER_SOFT
    attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
#endif
    // The attribute list is pairs ended by a 0, so this comes after the optional pairs above.
    attrs.push_back(0);
    ALCcontext* context = alcCreateContext(device, attrs.data());
    if (!context) {
        alcCloseDevice(device);
        why = "the loopback device refused 48 kHz stereo float output";
        return nullptr;
    }
    return std::unique_ptr<AlDevice>(new AlDevice(device, context, render, rate));
#else
    (void)rate;
    why = "this OpenAL has no loopback device (ALC_SOFT_loopback) to mix offline";
    return nullptr;
#endif
}

// The current context is shared by the whole process, so another AlDevice may have changed it. The
// check saves a needless switch.
void AlDevice::MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlDevice::Render(float* out, int frames) {
    if (render_ && frames > 0) render_(device_, out, frames);
}

// Reuses a released source before making a new one. A reused source keeps its earlier settings,
// such as gain or pitch, since Release resets only its playback and buffer; the caller has to set
// what it relies on.
ALuint AlDevice::Acquire() {
    ALuint s = 0;
    if (!free_.empty()) {
        s = free_.back();
        free_.pop_back();
    } else {
        // Clears any older error, so the check below sees only that of alGenSources.
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
    }
    ++active_;
    return s;
}

// Stops first, because OpenAL does not let the buffer of a playing source change. Detaching it
// leaves the pooled source holding no buffer. A 0 from a failed Acquire is ignored and does not
// touch the count.
void AlDevice::Release(ALuint source) {
    if (!source) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    free_.push_back(source);
    --active_;
}

// Buffers are found by the address of the clip data. The entry shares ownership of that data, so
// the address cannot pass to another clip while the entry exists.
ALuint AlDevice::BufferFor(const std::shared_ptr<const AudioClipData>& data, bool reversed) {
    Buffers& b = buffers_[data.get()];
    if (!b.data) b.data = data;
    // A reference into the map entry, so the id made below is remembered for the next call.
    ALuint& id = reversed ? b.backward : b.forward;
    if (id) return id;
    const ALenum format = data->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto bytes = static_cast<ALsizei>(data->samples.size() * sizeof(int16_t));
    alGetError();
    alGenBuffers(1, &id);
    if (!reversed) {
        alBufferData(id, format, data->samples.data(), bytes, data->frequency);
    } else {
        // Frame order reversed, channel order kept.
        std::vector<int16_t> back(data->samples.size());
        const int64_t frames = data->frames();
        const int ch = data->channels;
        // With two stereo frames L0 R0 L1 R1, sample f=0, c=1 goes to (2 - 1 - 0) * 2 + 1 = 3, and
        // the result is L1 R1 L0 R0.
        for (int64_t f = 0; f < frames; ++f)
            for (int c = 0; c < ch; ++c)
                back[static_cast<size_t>((frames - 1 - f) * ch + c)] =
                    data->samples[static_cast<size_t>(f * ch + c)];
        // alBufferData copies the samples, so `back` may go out of scope afterwards.
        alBufferData(id, format, back.data(), bytes, data->frequency);
    }
    // A failed upload leaves the id at 0, so the caller gets 0 and the next call tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        id = 0;
    }
    return id;
}

}  // namespace engine::audio_internal
