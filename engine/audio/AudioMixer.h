// Makes the audio sources of a world heard. After each frame the mixer reads every playing source's
// exact playback state (clip, position, volume, pitch, loop, pause, mute, one-shots, placement) and
// has OpenAL Soft play it: live on the default sound device, or offline on a loopback device that
// mixes on request, the same code either way. Playback follows the world's scaled game time times the
// pitch, so a sped-up or slowed game sounds sped up or slowed, and a paused game (time scale 0) holds
// every sound. An offline mixer mixes by the world's unscaled clock: its samples are what a player
// would hear in the same real time.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class AudioSource;

class AudioMixer {
public:
    static constexpr int kRate = 48000;  // offline output: 16-bit stereo at this rate

    // The default sound device; null with the reason when there is none.
    static std::unique_ptr<AudioMixer> OpenDevice(std::string& why);
    // An offline mixer; null with the reason where OpenAL has no loopback device.
    static std::unique_ptr<AudioMixer> OpenOffline(std::string& why, int rate = kRate);
    ~AudioMixer();

    bool offline() const;
    int rate() const;

    // Call after each frame of `world`. Offline, first mixes the stretch of unscaled time since the
    // last call with what was then playing, then takes the sources' new state.
    void Update(World& world);
    // Offline: the samples mixed so far and not yet taken (interleaved left, right); take them with
    // TakeSamples, which empties the buffer.
    const std::vector<int16_t>& samples() const;
    void TakeSamples(std::vector<int16_t>& out);
    // Drops the samples not yet taken, keeping the buffer's room for the next update.
    void ClearSamples();
    int64_t framesMixed() const;

    // Factors on everything (master) and on every game sound (effects), each in [0, 1].
    void SetMasterVolume(float v);
    void SetEffectsVolume(float v);
    float masterVolume() const;
    float effectsVolume() const;

    // OpenAL sources now sounding, main clips and one-shots together.
    int voices() const;

    // Holds every sound where it is, and lets each go on from there: a front end's pause menu, which
    // runs no game frame meanwhile. While paused, Update takes no new state (offline it mixes silence).
    void SetPaused(bool paused);
    bool paused() const;

    struct Impl;

private:
    explicit AudioMixer(std::unique_ptr<Impl> impl);
    // Brings one source's OpenAL voices in line with its playback state.
    void Apply(AudioSource& source);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
