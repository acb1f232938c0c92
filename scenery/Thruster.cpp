// Thruster: set-up checks, the per-frame effects and the per-step force.
#include "scenery/Thruster.h"

#include "engine/audio/AudioSource.h"

namespace Vantrel::Kosmara {

namespace {
// Volume units per second by which the engine sound fades in and out.
constexpr float kSoundRamp = 5.0f;
// At or below this volume a fading sound is muted.
constexpr float kMuteVolume = 0.01f;
}  // namespace

// Missing parts are logged and leave their reference empty; the update and physics methods then
// skip what depends on them.
void Thruster::OnStart() {
    engine::Log& log = world().log();
    _cacheTransform = &transform();
    engine::Transform* parent = transform().parent();
    if (engine::RigidBody* body = parent ? parent->object().GetComponent<engine::RigidBody>() : nullptr)
        _cacheParentRigidbody = body;
    else
        log.Error("Thruster has no parent with rigidbody that it can apply the force to.");
    _cacheLight = GetComponent<engine::Light>();
    if (!_cacheLight)
        log.Error(
            "Thruster prefab has lost its child light. Recreate the thruster using the original prefab.");
    _cacheParticleSystem = GetComponent<engine::ParticleSystem>();
    if (!_cacheParticleSystem)
        log.Error("Thruster has no particle system. Recreate the thruster using the original prefab.");
    // The sound runs silently from the start and is only unmuted while the thruster is active.
    if (auto* audio = GetComponent<engine::AudioSource>()) {
        audio->SetLoop(true);
        // The volume starts at its full value but muted. While the thruster is idle, OnUpdate
        // lowers it unheard, so a later start fades in from near zero.
        audio->SetVolume(soundEffectVolume);
        audio->SetMute(true);
        audio->Play();
    }
}

void Thruster::OnUpdate() {
    engine::ParticleSystem* flame = _cacheParticleSystem.get();
    // Whole-number division, so the light changes in steps: 59 particles give 2, and fewer than 20
    // give 0.
    if (engine::Light* light = _cacheLight.get(); light && flame)
        light->intensity = static_cast<float>(flame->particleCount() / 20);
    if (auto* audio = GetComponent<engine::AudioSource>()) {
        // Scaled by frame time to keep the fade independent of the frame rate: a 0.02 s frame
        // gives a step of 0.1, so a full fade between 0 and 1 takes about 0.2 s.
        const float step = kSoundRamp * world().time().delta();
        if (_isActive) {
            if (audio->mute()) audio->SetMute(false);
            if (audio->volume() < soundEffectVolume) audio->SetVolume(audio->volume() + step);
        } else if (audio->volume() > kMuteVolume) {
            audio->SetVolume(audio->volume() - step);
        } else {
            audio->SetMute(true);
        }
    }
    // Stops new particles only; those already in flight live on, so the light dims along with
    // them.
    if (flame) flame->emission.enabled = _isActive;
}

// A body is found only in OnStart, after the transform is cached, so the body check also covers
// the use of _cacheTransform.
void Thruster::OnPhysicsStep() {
    if (!_isActive) return;
    engine::RigidBody* body = _cacheParentRigidbody.get();
    if (!body) return;
    if (addForceAtPosition) {
        const engine::Transform& t = *_cacheTransform;
        // The force acts at the nozzle, so one mounted off-centre also turns the ship.
        body->AddForceAtPosition(t.up() * thrusterForce, t.position());
    } else {
        body->AddRelativeForce(engine::Vector3(0, 0, thrusterForce));
    }
}

void Thruster::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("thrusterForce", thrusterForce, "Force added every physics step while active, N");
    f("addForceAtPosition", addForceAtPosition,
      "Pushes along its own up at its position; false: along the body's forward");
    f("soundEffectVolume", soundEffectVolume, "Volume the engine sound ramps up to while active");
}

}  // namespace Vantrel::Kosmara
