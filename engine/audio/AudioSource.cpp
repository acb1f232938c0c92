// Playback state of an audio source, advanced lazily with game time.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

// A source outside a world has no clock. It reads 0, so Sync finds nothing elapsed.
double AudioSource::Now() const {
    return InWorld() ? world().time().nowPrecise() : 0.0;
}

// Moves the clip and the one-shots by the game time since the last call times the pitch. Setters
// of pitch, loop and pause call it before they change anything, so time already gone counts under
// the old value: 2 s at pitch 1, then 1 s at pitch 2, make 4 s of clip.
void AudioSource::Sync() const {
    const double now = Now();
    const double elapsed = std::max(0.0, now - lastSync_);
    // Moved on even while paused, so held time is dropped and not made up after UnPause.
    lastSync_ = now;
    if (paused_ || elapsed <= 0.0) return;
    const double step = elapsed * static_cast<double>(pitch_);
    if (playing_) {
        const AudioClip* c = clip_.get();
        const double len = c ? static_cast<double>(c->length) : 0.0;
        if (!c || len <= 0.0) {
            playing_ = false;
            position_ = 0.0;
        } else {
            position_ += step;
            if (loop_) {
                position_ = std::fmod(position_, len);
                // fmod keeps the sign of its first operand: going back 0.8 s from 0.5 in a 2 s
                // clip gives -0.3, which becomes 1.7.
                if (position_ < 0.0) position_ += len;
            } else if (step >= 0.0 ? position_ >= len : position_ <= 0.0) {
                playing_ = false;
                position_ = 0.0;
            }
        }
    }
    if (!voices_.empty()) {
        const double one = std::fabs(step);  // one-shots always run forwards
        std::erase_if(voices_, [one](Voice& v) {
            const AudioClip* c = v.clip.get();
            if (!c) return true;
            v.position += one;
            return v.position >= static_cast<double>(c->length);
        });
    }
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    if (InWorld())
        world().log().Warning(
            std::string("AudioSource.") + operation + " on '" + object().name() +
            "': the source is disabled or its object inactive, so nothing plays; enable it first");
    return false;
}

// Setting the clip it already has returns at once, so playback goes on undisturbed.
void AudioSource::SetClip(const Ref<AudioClip>& clip) {
    if (clip_ == clip) return;
    Sync();
    clip_ = clip;
    ++jumps_;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

void AudioSource::SetVolume(float v) {
    volume_ = Mathf::Clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    Sync();
    // NaN falls back to normal speed. Let into Sync's step, it would turn position_ into NaN for
    // good.
    pitch_ = std::isnan(p) ? 1.0f : Mathf::Clamp(p, -3.0f, 3.0f);
}

void AudioSource::SetLoop(bool l) {
    Sync();
    loop_ = l;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // Must run while paused_ still holds. Cleared first, the pause would count as playing time for
    // the held one-shots.
    Sync();
    paused_ = false;
    const AudioClip* c = clip_.get();
    if (!c) return;  // nothing to play, as on the platform
    playing_ = true;
    ++jumps_;
    // Backwards playback ends at 0, so it has to start from the clip's end.
    position_ = pitch_ < 0.0f ? static_cast<double>(c->length) : 0.0;
}

void AudioSource::Stop() {
    Sync();
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
    voices_.clear();
}

void AudioSource::Pause() {
    Sync();
    paused_ = true;
}

void AudioSource::UnPause() {
    Sync();
    paused_ = false;
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        if (InWorld())
            world().log().Error("AudioSource.PlayOneShot on '" + object().name() +
                                "': the clip is unset or destroyed, so nothing plays; set the clip field");
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // Brings lastSync_ up to now, so the new one-shot, starting at 0, is not advanced by time from
    // before it began.
    Sync();
    if (voices_.capacity() == 0) voices_.reserve(8);
    // New voices are appended, so the front one is the oldest. With 64 sounding, the 65th replaces
    // it.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());  // the oldest gives way
    voices_.push_back({oneShot, std::max(volumeScale, 0.0f), 0.0, nextVoiceId_++});
}

bool AudioSource::isPlaying() const {
    Sync();
    return !paused_ && (playing_ || !voices_.empty());
}

float AudioSource::time() const {
    Sync();
    return static_cast<float>(position_);
}

void AudioSource::SetTime(float seconds) {
    Sync();
    const AudioClip* c = clip_.get();
    const double len = c ? static_cast<double>(c->length) : 0.0;
    // Without a clip the length is 0, so the position can only be 0.
    position_ = std::clamp(static_cast<double>(std::isnan(seconds) ? 0.0f : seconds), 0.0, len);
    ++jumps_;
}

int AudioSource::oneShotCount() const {
    Sync();
    return static_cast<int>(voices_.size());
}

int AudioSource::oneShotCount(const AudioClip& oneShot) const {
    Sync();
    int n = 0;
    for (const Voice& v : voices_)
        if (v.clip.get() == &oneShot) ++n;
    return n;
}

void AudioSource::OnEnable() {
    // Playback is counted from this moment; time before the source was enabled is left out.
    lastSync_ = Now();
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // Disabling ends playback instead of holding it. On enabling again, only playOnAwake starts
    // the clip, from its beginning.
    Stop();
}

void AudioSource::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("clip", clip_, "The main clip that Play plays");
    f("playOnAwake", playOnAwake, "Plays the clip whenever the source becomes enabled and active");
    f("volume", volume_, "Loudness, 0 to 1");
    f("pitch", pitch_, "Playback speed, -3 to 3; negative plays backwards");
    f("mute", mute_, "Silences the source; playback goes on");
    f("loop", loop_, "Starts the clip again at its end");
    f("spatialBlend", spatialBlend, "0: heard the same everywhere; 1: panned and faded with distance");
    f("minDistance", minDistance,
      "Within it a placed sound is at full volume; farther it falls as min/distance");
    f("maxDistance", maxDistance, "Beyond it a placed sound fades no further");
}

}  // namespace engine
