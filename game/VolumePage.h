// A small page of sound settings: master and effects volume, each 0 to 100 % in steps of 10, kept in
// the settings store, where the runner's mixer reads them every frame. A "Sound" button in the
// screen's top-right corner opens and closes it; each change plays the click sound at the new level.
#pragma once
#include "engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Settings;
}  // namespace engine

class VolumePage : public engine::Behaviour {
    KOSMARA_COMPONENT(VolumePage, engine::Behaviour)

    // Settings-store keys; an absent key means full volume.
    static constexpr const char* kMasterKey = "MasterVolume";
    static constexpr const char* kEffectsKey = "EffectsVolume";
    static constexpr float kStep = 0.1f;
    // Names of the page's labels in the draw list.
    static constexpr const char* kMasterLabel = "VolumePage.Master";
    static constexpr const char* kEffectsLabel = "VolumePage.Effects";

    // Played on this object's audio source after each change (empty: silent).
    engine::Ref<engine::AudioClip> clickSound;
    bool open = false;

    // The stored volume of `key` in [0, 1]; 1 when absent or not a number.
    static float Read(const engine::Settings& settings, const char* key);

    void Fields(engine::FieldVisitor& f) override;

    // Bound to the page's buttons (and callable by message).
    void Toggle();
    void MasterUp() { Change(kMasterKey, kStep); }
    void MasterDown() { Change(kMasterKey, -kStep); }
    void EffectsUp() { Change(kEffectsKey, kStep); }
    void EffectsDown() { Change(kEffectsKey, -kStep); }

protected:
    void OnGui() override;

private:
    void Change(const char* key, float by);
    void Row(float top, const char* title, const char* key, const char* label, bool& up, bool& down);
};
