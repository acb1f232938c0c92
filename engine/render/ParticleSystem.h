// A CPU particle system: emits particles from a shape at a rate while playing (or on Emit), moves them by
// their velocity and removes them when their lifetime runs out. Simulated once per frame, in the update
// phase, by the world's ParticleSimulation; draws come from the world's seeded random generator, so runs
// repeat exactly. Once the particle store has grown to maxParticles no step allocates.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Color32.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleSystemSettings.h"

namespace engine {

class ParticleSystem : public Behaviour {
    KOSMARA_COMPONENT(ParticleSystem, Behaviour)

    ParticleSystem();

    // Seconds of one emission cycle; a system that does not loop stops emitting after one.
    float duration = 5.0f;
    bool looping = true;
    // Play whenever the system becomes enabled and active while not playing.
    bool playOnAwake = true;
    // Seconds between Play and the first emission.
    float startDelay = 0.0f;
    // Values every new particle starts with.
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color32 startColor{255, 255, 255, 255};
    // Content may ask for at most this many per system: the store grows to maxParticles.
    static constexpr int32_t kMaxParticles = 100000;
    int32_t maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleRenderer renderer;

    // Starts emitting (after startDelay when starting afresh); a system already emitting is unchanged.
    // A paused system resumes. `withChildren`: also the particle systems below this object.
    void Play(bool withChildren = true);
    // Stops emitting; isPlaying stays true until the live particles have aged out (unless cleared).
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Freezes particles and emission until Play.
    void Pause(bool withChildren = true);
    // Removes every live particle; playing and emission are unchanged.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once with the start values and the shape, playing or not, up to
    // maxParticles live ones.
    void Emit(int count);

    // From Play until stopped and every particle is gone.
    bool isPlaying() const { return state_ != State::Stopped; }
    bool isEmitting() const;
    bool isPaused() const { return paused_; }
    bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
    // Seconds since Play, the start delay included; 0 when stopped.
    float time() const { return playTime_; }

    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Copies up to `size` live particles, oldest first, and returns how many were copied.
    int GetParticles(Particle* buffer, int size) const;
    // Resizes `buffer` to the live count (growing it only when needed) and fills it.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Overwrites the first `count` live particles with `particles`; with more than are alive, adds the
    // rest (up to maxParticles). Live particles beyond `count` are kept as they are.
    void SetParticles(const Particle* particles, int count);
    void SetParticles(const std::vector<Particle>& particles) {
        SetParticles(particles.data(), static_cast<int>(particles.size()));
    }

    // The live particles themselves, oldest first, for code that changes them in bulk without the copies of
    // GetParticles and SetParticles. Valid until the next step, Emit, SetParticles or Clear.
    std::span<Particle> LiveParticles() { return {particles_.data(), particles_.size()}; }
    std::span<const Particle> LiveParticles() const { return {particles_.data(), particles_.size()}; }

    // One simulation step of `dt` seconds (the world calls it every frame while enabled and active).
    void Simulate(float dt);

    uint64_t sequence() const { return sequence_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Fields(FieldVisitor& f) override;

private:
    enum class State { Stopped, Playing, Stopping };
    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void EmitNow(int count);
    void EnsureCapacity();

    State state_ = State::Stopped;
    bool paused_ = false;
    float playTime_ = 0.0f;
    double emitAccumulator_ = 0.0;
    std::vector<Particle> particles_;
    uint64_t sequence_;
};

}  // namespace engine
