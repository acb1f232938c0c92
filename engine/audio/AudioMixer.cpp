// The mixer: per audio source, one OpenAL voice for its clip and one per sounding one-shot, started,
// held, moved and stopped to follow the source's exact playback state.
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/AlDevice.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

#ifdef __has_include
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#endif

namespace engine {

using audio_internal::AlDevice;

namespace {

// Makes OpenAL voices follow the audio sources of a world. Each update places the listener, then
// compares every source it visits with the voices remembered for it, and starts, adjusts, holds or
// releases them; records the update did not touch are released at the end. Between updates OpenAL
// plays on by itself, so a voice is restarted only when the source's state has departed from what
// it was started with. An offline mixer also renders the elapsed time into a sample buffer, before
// the voices change. While the mixer is paused, voices are left as they are.
struct Shot {
    uint64_t id;
    ALuint source;
};

// What is remembered of one source between updates. `jumps`, `mainData` and `mainBackward` hold
// what the clip voice was last started with, and a difference from the source's present values
// starts it again. `main` is 0 while there is no clip voice.
struct Voices {
    uint64_t seen = 0;  // the update that last met the source
    uint32_t jumps = 0;
    ALuint main = 0;
    const AudioClipData* mainData = nullptr;
    bool mainBackward = false;
    bool mainHeld = false;
    std::vector<Shot> shots;
};

// The generation is part of the key so that an object reusing an index does not take over its
// predecessor's voices: generation 2, index 5 gives 0x200000005.
uint64_t Key(const AudioSource& s) {
    const ObjectId id = s.id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

// Our space is left-handed (z forward), OpenAL's right-handed (z toward the listener).
void SetVector(ALuint source, ALenum what, const Vector3& v) {
    alSource3f(source, what, v.x, v.y, -v.z);
}

}  // namespace

struct AudioMixer::Impl {
    std::unique_ptr<AlDevice> device;
    float master = 1.0f, effects = 1.0f;
    uint64_t updates = 0;
    int64_t mixed = 0;  // frames mixed offline
    std::vector<float> mixBuffer;
    std::vector<int16_t> pcm;
    std::unordered_map<uint64_t, Voices> voices;
    std::vector<uint64_t> gone;
    // The frame's values for every source.
    float timeScale = 1.0f;
    bool paused = false;
    std::vector<ALuint> heldByPause;  // voices the pause stopped, to go on when it ends

    // `held` is the last state asked for, so OpenAL is queried only when the wish changes.
    void Hold(ALuint s, bool& held, bool hold) {
        if (held == hold) return;
        held = hold;
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (hold && state == AL_PLAYING)
            alSourcePause(s);
        else if (!hold && state == AL_PAUSED)
            alSourcePlay(s);  // from where it was held; a voice that ran out stays ended
    }

    void Place(ALuint s, const AudioSource& src) {
        const float blend = Mathf::Clamp(src.spatialBlend, 0.0f, 1.0f);
        // A source without spatial blend sits on the listener with no rolloff, so neither distance
        // nor direction alters it.
        if (blend <= 0.0f) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
            return;
        }
        const float ref = std::max(src.minDistance, 0.001f);
        alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
        SetVector(s, AL_POSITION, src.InWorld() ? src.transform().position() : Vector3());
        alSourcef(s, AL_REFERENCE_DISTANCE, ref);
        // The maximum is never below the reference distance, even if the source's fields are set
        // the other way round.
        alSourcef(s, AL_MAX_DISTANCE, std::max(src.maxDistance, ref));
        alSourcef(s, AL_ROLLOFF_FACTOR, blend);
    }

    // From `seconds` into `data`, kept inside the clip (an offset at its very end is refused).
    void Start(ALuint s, ALuint buffer, const AudioClipData& data, double seconds, bool loop) {
        // OpenAL refuses a new buffer on a voice that is playing or paused, so the voice is
        // stopped first.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // The last valid offset is one frame before the end: 2.0 seconds into a clip of 88200
        // frames at 44100 Hz gives 88200, which becomes 88199.
        const int64_t frame = std::clamp<int64_t>(static_cast<int64_t>(seconds * data.frequency), 0,
                                                  std::max<int64_t>(data.frames() - 1, 0));
        alSourcei(s, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        alSourcePlay(s);
    }

    void ReleaseAll(Voices& v) {
        device->Release(v.main);
        v.main = 0;
        for (const Shot& s : v.shots)
            device->Release(s.source);
        v.shots.clear();
    }

    void HearFrom(World& world) {
        const Transform* ears = nullptr;
        if (Camera* cam = Camera::main(world)) {
            auto* l = cam->object().GetComponent<AudioListener>();
            // A disabled listener on the main camera does not count; the search goes on to the
            // other listeners.
            ears = l && l->isActiveAndEnabled() ? &l->transform() : nullptr;
        }
        if (!ears)
            if (AudioListener* l = world.FindFirst<AudioListener>()) ears = &l->transform();
        if (!ears)
            if (Camera* cam = Camera::main(world)) ears = &cam->transform();
        const Vector3 p = ears ? ears->position() : Vector3();
        const Vector3 f = ears ? ears->forward() : Vector3::forward();
        const Vector3 u = ears ? ears->up() : Vector3::up();
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        const ALfloat orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
        // Master volume is the listener's gain, so it scales all voices at once; a change is heard
        // from the next unpaused update.
        alListenerf(AL_GAIN, master);
    }

    void MixUntil(double unscaledNow) {
        // The target is computed from the absolute time, not added up per frame, so rounding does
        // not accumulate. At 48000 Hz and 0.5 seconds it is 24000; with 19200 already mixed, 4800
        // frames remain, rendered as 4096 and 704.
        const auto target = static_cast<int64_t>(std::llround(unscaledNow * device->rate()));
        int64_t frames = target - mixed;
        while (frames > 0) {
            const int chunk = static_cast<int>(std::min<int64_t>(frames, 4096));
            mixBuffer.resize(static_cast<size_t>(chunk) * 2);
            device->Render(mixBuffer.data(), chunk);
            const size_t at = pcm.size();
            pcm.resize(at + mixBuffer.size());
            for (size_t i = 0; i < mixBuffer.size(); ++i) {
                const float v = std::clamp(mixBuffer[i], -1.0f, 1.0f) * 32767.0f;
                pcm[at + i] = static_cast<int16_t>(std::lrint(v));
            }
            mixed += chunk;
            frames -= chunk;
        }
    }
};

AudioMixer::AudioMixer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

AudioMixer::~AudioMixer() {
    if (!impl_) return;
    // OpenAL calls act on the current context, so this mixer's own is selected before its voices
    // are released.
    impl_->device->MakeCurrent();
    for (auto& [key, v] : impl_->voices)
        impl_->ReleaseAll(v);
}

std::unique_ptr<AudioMixer> AudioMixer::OpenDevice(std::string& why) {
    auto device = AlDevice::OpenDefault(why);
    if (!device) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->device = std::move(device);
    return std::unique_ptr<AudioMixer>(new AudioMixer(std::move(impl)));
}

std::unique_ptr<AudioMixer> AudioMixer::OpenOffline(std::string& why, int rate) {
    auto device = AlDevice::OpenLoopback(rate, why);
    if (!device) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->device = std::move(device);
    return std::unique_ptr<AudioMixer>(new AudioMixer(std::move(impl)));
}

bool AudioMixer::offline() const {
    return impl_->device->loopback();
}

int AudioMixer::rate() const {
    return impl_->device->rate();
}

const std::vector<int16_t>& AudioMixer::samples() const {
    return impl_->pcm;
}

// Hands over what was mixed since the last take and drops the old contents of `out`. The count of
// mixed frames is not reset, as it marks how far the timeline has been rendered.
void AudioMixer::TakeSamples(std::vector<int16_t>& out) {
    out.swap(impl_->pcm);
    impl_->pcm.clear();
}

void AudioMixer::ClearSamples() {
    impl_->pcm.clear();
}

int64_t AudioMixer::framesMixed() const {
    return impl_->mixed;
}

void AudioMixer::SetMasterVolume(float v) {
    impl_->master = std::isnan(v) ? 1.0f : Mathf::Clamp(v, 0.0f, 1.0f);
}

void AudioMixer::SetEffectsVolume(float v) {
    impl_->effects = std::isnan(v) ? 1.0f : Mathf::Clamp(v, 0.0f, 1.0f);
}

float AudioMixer::masterVolume() const {
    return impl_->master;
}

float AudioMixer::effectsVolume() const {
    return impl_->effects;
}

int AudioMixer::voices() const {
    return impl_->device->active();
}

void AudioMixer::SetPaused(bool paused) {
    Impl& m = *impl_;
    if (m.paused == paused) return;
    m.paused = paused;
    m.device->MakeCurrent();
    if (paused) {
        auto hold = [&m](ALuint s) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            // Voices already held by their source, or finished, are not recorded, so ending the
            // pause does not start them.
            if (state != AL_PLAYING) return;
            alSourcePause(s);
            m.heldByPause.push_back(s);
        };
        for (auto& [key, v] : m.voices) {
            if (v.main) hold(v.main);
            for (const Shot& shot : v.shots)
                hold(shot.source);
        }
        return;
    }
    for (ALuint s : m.heldByPause) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(s);
    }
    m.heldByPause.clear();
}

bool AudioMixer::paused() const {
    return impl_->paused;
}

void AudioMixer::Update(World& world) {
    Impl& m = *impl_;
    m.device->MakeCurrent();
    // Rendered before any voice changes, so the time up to now sounds as the last update left it.
    // This runs while paused too, which keeps the offline samples as long as the unscaled clock.
    if (m.device->loopback()) m.MixUntil(world.time().unscaledNow());
    if (m.paused) return;
    ++m.updates;
    m.timeScale = std::max(world.time().timeScale, 0.0f);
    m.HearFrom(world);
    world.ForEachOfType(AudioSource::StaticType(), false,
                        [this](Component* c) { Apply(static_cast<AudioSource&>(*c)); });
    // Sources that were destroyed, disabled or deactivated since: their voices end.
    m.gone.clear();
    // Keys are collected first because erasing from the map inside this loop would invalidate its
    // iterator.
    for (auto& [key, v] : m.voices)
        if (v.seen != m.updates) m.gone.push_back(key);
    for (uint64_t key : m.gone) {
        m.ReleaseAll(m.voices[key]);
        m.voices.erase(key);
    }
}

void AudioMixer::Apply(AudioSource& src) {
    Impl& m = *impl_;
    src.Sync();
    const AudioClip* clip = src.clip_.get();
    const bool clipSounds = src.playing_ && clip && clip->data();
    if (!clipSounds && src.voices_.empty()) {
        // Quiet sources cost one lookup: their voices end, and they hold none until they play again.
        if (auto it = m.voices.find(Key(src)); it != m.voices.end()) {
            m.ReleaseAll(it->second);
            m.voices.erase(it);
        }
        return;
    }
    Voices& v = m.voices[Key(src)];
    v.seen = m.updates;
    // The sign of the pitch is left to the choice of buffer, because OpenAL takes only positive
    // pitches: pitch -0.5 at time scale 2 plays backward at rate 1. A rate of 0 cannot be set at
    // all, so the voice is held instead.
    const float rate = std::fabs(src.pitch_) * m.timeScale;
    const bool held = src.paused_ || rate <= 0.0f;
    const float gain = src.mute_ ? 0.0f : src.volume_ * m.effects;

    if (clipSounds) {
        const bool backward = src.pitch_ < 0.0f;
        const AudioClipData* data = clip->data();
        // Without a free voice this stays 0, the clip is silent, and the next update asks again.
        if (!v.main) v.main = m.device->Acquire();
        // A freshly acquired voice also passes this test, since `mainData` is null until the first
        // start.
        if (v.main && (v.jumps != src.jumps_ || v.mainData != data || v.mainBackward != backward)) {
            v.jumps = src.jumps_;
            v.mainData = data;
            v.mainBackward = backward;
            v.mainHeld = false;
            const double len = data->seconds();
            // Backward play runs forward through a reversed buffer, so the offset is mirrored:
            // position 3 in a 10-second clip starts at 7.
            const double at = backward ? len - src.position_ : src.position_;
            m.Start(v.main, m.device->BufferFor(clip->sharedData(), backward), *data, at, src.loop_);
            if (clip->channels == 2 && m.device->spatializeStereo()) {
#ifdef AL_SOURCE_SPATIALIZE_SOFT
                alSourcei(v.main, AL_SOURCE_SPATIALIZE_SOFT, src.spatialBlend > 0 ? AL_TRUE : AL_FALSE);
#endif
            }
        }
        if (v.main) {
            alSourcei(v.main, AL_LOOPING, src.loop_ ? AL_TRUE : AL_FALSE);
            alSourcef(v.main, AL_GAIN, gain);
            if (rate > 0.0f) alSourcef(v.main, AL_PITCH, rate);
            m.Place(v.main, src);
            // Comes after the start, which sets the voice playing: a source that is paused at that
            // moment is held again in the same update.
            m.Hold(v.main, v.mainHeld, held);
        }
    } else if (v.main) {
        // The clip has ended but one-shots still sound, so the record stays. Clearing `mainData`
        // makes the next play start the voice even if the jump count is unchanged.
        m.device->Release(v.main);
        v.main = 0;
        v.mainData = nullptr;
    }

    // One-shots: both lists are in start order, so a walk of each in step matches them.
    size_t keep = 0;
    // Voices whose one-shot has ended are released and the rest move up without changing order,
    // which the matching below relies on.
    for (size_t i = 0; i < v.shots.size(); ++i) {
        const bool alive = std::any_of(src.voices_.begin(), src.voices_.end(),
                                       [&](const AudioSource::Voice& e) { return e.id == v.shots[i].id; });
        if (alive)
            v.shots[keep++] = v.shots[i];
        else
            m.device->Release(v.shots[i].source);
    }
    v.shots.resize(keep);
    size_t known = 0;
    for (const AudioSource::Voice& e : src.voices_) {
        const AudioClip* c = e.clip.get();
        ALuint s = 0;
        // With one-shots 4, 5, 6 and voices for 4 and 6, 4 matches, 5 is inserted at index 1, and
        // 6 then matches at index 2. If 5 gets no voice, `known` stays at 1 and 6 still matches.
        if (known < v.shots.size() && v.shots[known].id == e.id) {
            s = v.shots[known++].source;
        } else if (c && c->data()) {
            s = m.device->Acquire();
            if (!s) continue;  // OpenAL has no voice left: this one stays silent
            // A one-shot that had to wait for a voice is started at its present position, not at
            // its beginning.
            m.Start(s, m.device->BufferFor(c->sharedData(), false), *c->data(), e.position, false);
            v.shots.insert(v.shots.begin() + static_cast<std::ptrdiff_t>(known++), {e.id, s});
        } else {
            continue;
        }
        alSourcef(s, AL_GAIN, std::min(gain * e.volumeScale, 1.0f));
        if (rate > 0.0f) alSourcef(s, AL_PITCH, rate);
        m.Place(s, src);
        // One-shots have no held flag, so the voice's own state decides. One that has run out is
        // neither playing nor paused and is not started again.
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (held && state == AL_PLAYING)
            alSourcePause(s);
        else if (!held && state == AL_PAUSED)
            alSourcePlay(s);
    }
}

}  // namespace engine
