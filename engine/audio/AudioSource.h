// Plays audio clips: one main clip (Play, Stop, Pause, loop, time) and any number of overlapping
// one-shots. The playback state here is exact and needs no sound device: playback advances with the
// world's scaled game time times the pitch, so a clip that does not loop ends after length / |pitch|
// seconds. The state is brought up to date whenever it is read or changed, so no per-frame work is
// needed; an `AudioMixer` (if any) reads it after each frame and makes it heard.
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource : public Behaviour {
    KOSMARA_COMPONENT(AudioSource, Behaviour)

    // Play the clip whenever the source becomes enabled and active.
    bool playOnAwake = true;

    Ref<AudioClip> clip() const { return clip_; }
    // A new clip stops what the source plays.
    void SetClip(const Ref<AudioClip>& clip);
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // clamped to [-3, 3]; negative plays backwards
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    bool loop() const { return loop_; }
    void SetLoop(bool l);

    // 0: heard the same wherever it is (2D, the default); 1: placed in the world, panned and faded
    // with distance from the listener; between: the fade is blended.
    float spatialBlend = 0.0f;
    // Within minDistance a placed sound is at full volume; farther it falls as minDistance / distance,
    // down to what it is at maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Plays the clip from its start (its end for a negative pitch). A disabled source, or one on an
    // inactive object, plays nothing and says so in the log.
    void Play();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    // Holds the clip and the one-shots where they are until UnPause or Play.
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays (at volume × volumeScale); loop does not apply.
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);  // clamped to the clip
    // One-shots still sounding, of any clip or of `oneShot` only.
    int oneShotCount() const;
    int oneShotCount(const AudioClip& oneShot) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Fields(FieldVisitor& f) override;

private:
    friend class AudioMixer;  // reads the playback state after each frame

    struct Voice {
        Ref<AudioClip> clip;
        float volumeScale;
        double position;
        uint64_t id;  // tells one-shots apart for the mixer
    };
    static constexpr size_t kMaxVoices = 64;

    // Advances playback to the world's current time.
    void Sync() const;
    bool CanPlay(const char* operation) const;
    double Now() const;

    Ref<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;

    mutable bool playing_ = false;
    bool paused_ = false;
    mutable double position_ = 0.0;
    mutable double lastSync_ = 0.0;
    mutable std::vector<Voice> voices_;
    // Counts the jumps of the clip's playback (Play, a new clip, SetTime), so the mixer restarts it.
    uint32_t jumps_ = 0;
    uint64_t nextVoiceId_ = 1;
};

}  // namespace engine
