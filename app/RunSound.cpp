// Opening the run's mixer, feeding it the volumes each frame, and writing what it mixed.
#include "app/RunSound.h"

#include "app/WavFile.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "game/VolumePage.h"

namespace kosmara::app {

RunSound::RunSound(Mode mode, std::string file) : mode_(mode), file_(std::move(file)) {}

// Defaulted here because the unique_ptr must see the complete AudioMixer to delete it, and the
// header only forward-declares it.
RunSound::~RunSound() = default;

bool RunSound::Start(engine::World& world, std::string& error) {
    std::string why;
    if (mode_ == Mode::Live) {
        mixer_ = engine::AudioMixer::OpenDevice(why);
        // mixer_ stays null and Start still returns true, so the other methods test the pointer
        // before using it.
        if (!mixer_) world.log().Warning("sound: " + why + ", so the game plays silently");
    } else if (mode_ == Mode::File) {
        mixer_ = engine::AudioMixer::OpenOffline(why);
        if (!mixer_) {
            error = "cannot mix the sound for --audio: " + why;
            return false;
        }
    }
    return true;
}

void RunSound::SetPaused(bool paused) {
    if (mixer_) mixer_->SetPaused(paused);
}

void RunSound::AfterFrame(engine::World& world) {
    if (!mixer_) return;
    const engine::Settings& s = world.settings();
    mixer_->SetMasterVolume(VolumePage::Read(s, VolumePage::kMasterKey));
    mixer_->SetEffectsVolume(VolumePage::Read(s, VolumePage::kEffectsKey));
    mixer_->Update(world);
    if (mode_ != Mode::File || capped_) return;
    const std::vector<int16_t>& mixed = mixer_->samples();
    // Counts single samples, two per instant for stereo: at 48000 Hz the limit is 3600 * 48000 * 2
    // = 345,600,000.
    const auto limit = static_cast<size_t>(kMaxFileSeconds * mixer_->rate() * 2);
    // The min keeps the unsigned subtraction from wrapping; a full buffer gives a room of 0.
    const size_t room = limit - std::min(limit, samples_.size());
    samples_.insert(samples_.end(), mixed.begin(),
                    mixed.begin() + static_cast<std::ptrdiff_t>(std::min(room, mixed.size())));
    // A block that exactly fills the room does not set the cap; the next non-empty one does,
    // adding nothing and warning once.
    if (mixed.size() > room) {
        capped_ = true;
        world.log().Warning(
            "sound: --audio keeps the first hour of sound; the rest of the run is not recorded");
    }
    mixer_->ClearSamples();
}

bool RunSound::Finish(std::string& error) {
    if (mode_ != Mode::File || !mixer_) return true;
    return WavFile::Write(file_, mixer_->rate(), 2, samples_, error);
}

double RunSound::fileSeconds() const {
    // Halved for the two channels: 96000 samples at 48000 Hz make 1.0 second.
    return mixer_ ? static_cast<double>(samples_.size()) / 2 / mixer_->rate() : 0.0;
}

}  // namespace kosmara::app
