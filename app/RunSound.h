// The sound of a run: played live on the sound device (`kosmara view`), mixed offline into a WAV file
// (`--audio FILE`), or not made at all. The same mixer serves both; master and effects volume come
// from the settings store, as the sound page (VolumePage) keeps them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioMixer;
class World;
}  // namespace engine

namespace kosmara::app {

class RunSound {
public:
    // Offline sound is kept in memory until the run ends: an hour is 690 MB.
    static constexpr double kMaxFileSeconds = 3600;

    enum class Mode { None, Live, File };
    RunSound(Mode mode, std::string file);
    ~RunSound();

    // Opens the mixer once the world exists. Live without a device: one warning in the world's log,
    // and the run goes on silently. False with the reason when a file was asked for and nothing can
    // mix it.
    bool Start(engine::World& world, std::string& error);
    // After each frame: the volumes, then the mixer.
    void AfterFrame(engine::World& world);
    // Holds every sound while a front end's pause menu is up, and lets it go on.
    void SetPaused(bool paused);
    // Writes the file, if one was asked for; false with the reason.
    bool Finish(std::string& error);

    // Seconds of sound mixed offline so far.
    double fileSeconds() const;
    const engine::AudioMixer* mixer() const { return mixer_.get(); }

private:
    Mode mode_;
    std::string file_;
    std::unique_ptr<engine::AudioMixer> mixer_;
    std::vector<int16_t> samples_;
    bool capped_ = false;
};

}  // namespace kosmara::app
