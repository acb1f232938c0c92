// Particle emission, ageing and the bulk get/set of particle records.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {

namespace {

// Runs a particle system as a small state machine over one vector of live particles. Play, Stop,
// Pause and Clear change state on this system and, if asked, on those below it; OnEnable and
// OnDisable register it with the world's ParticleSimulation. Simulate first ages and moves the
// particles, then emits for the part of the step inside the emission window, and last moves
// Playing to Stopping and Stopping to Stopped. Timed emission and Emit both end in EmitNow, which
// enforces maxParticles.
uint64_t NextParticleSystemSequence() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

ParticleSystem::ParticleSystem() : sequence_(NextParticleSystemSequence()) {}

// Calls f on this system, then depth first on the systems of each descendant, a parent before its
// children. The callback must not change the hierarchy or component lists being walked; those used
// here touch only the system's own state.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    struct Walk {
        static void Run(Transform& t, F& f) {
            for (Transform* child : t.children()) {
                for (const auto& c : child->object().components())
                    if (c->type().IsA(ParticleSystem::StaticType())) f(static_cast<ParticleSystem&>(*c));
                Run(*child, f);
            }
        }
    };
    // Other systems on this same object are not children.
    Walk::Run(transform(), f);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Cleared before the early return, so Play on a paused but playing system just resumes it,
        // with its time and pending fraction intact.
        p.paused_ = false;
        if (p.state_ == State::Playing) return;
        // Afresh when stopped, or when a cycle that does not loop has run out; a stopping one resumes.
        const bool cycleOver = !p.looping && p.playTime_ >= p.startDelay + p.duration;
        // playTime_ stands still while Stopping. With duration 5 and no delay, a system stopped at
        // 3 s that still has particles resumes at 3 s and emits for the remaining 2 s; one that
        // reached 5 s starts over.
        if (p.state_ == State::Stopped || cycleOver) {
            p.playTime_ = 0.0f;
            p.emitAccumulator_ = 0.0;
        }
        p.state_ = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
        // The clear above must come first: an emptied system goes straight to Stopped, while one
        // with live particles waits in Stopping until Simulate sees the last one die.
        if (p.state_ != State::Stopped) p.state_ = p.particles_.empty() ? State::Stopped : State::Stopping;
        if (p.state_ == State::Stopped) p.playTime_ = 0.0f;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    // Only the flag changes, so isPlaying keeps its answer, and Emit can still add particles,
    // which stay frozen until Play.
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // A stopping system was waiting only for its particles, so clearing them completes the
        // stop.
        if (p.state_ == State::Stopping) {
            p.state_ = State::Stopped;
            p.playTime_ = 0.0f;
        }
    });
}

bool ParticleSystem::isEmitting() const {
    if (state_ != State::Playing || paused_) return false;
    // Also true during the start delay, and regardless of emission.enabled and the rate.
    return looping || playTime_ < startDelay + duration;
}

void ParticleSystem::EnsureCapacity() {
    const auto cap = static_cast<size_t>(std::max(maxParticles, 0));
    // Reserves the full limit at once so that later push_backs up to it do not reallocate. The
    // store is not shrunk when maxParticles is lowered.
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

void ParticleSystem::Emit(int count) {
    EmitNow(count);
}

void ParticleSystem::EmitNow(int count) {
    // With maxParticles 1000 and 990 alive, a request for 50 emits 10 and the other 40 are
    // dropped. Room is negative when the limit was lowered below the live count; the check below
    // then returns before any random draw.
    const int room = std::max(maxParticles, 0) - particleCount();
    count = std::min(count, room);
    if (count <= 0 || !InWorld()) return;
    EnsureCapacity();
    Random& random = world().random();
    const bool worldSpace = simulationSpace == ParticleSystemSimulationSpace::World;
    Vector3 origin, scale = Vector3::one();
    Quaternion rotation = Quaternion::identity();
    // World-space particles take the object's placement once, at birth, and do not follow it
    // afterwards.
    if (worldSpace) {
        const Transform& t = transform();
        origin = t.position();
        rotation = t.rotation();
        scale = t.lossyScale();
    }
    // The tangent grows without bound towards 90 degrees, hence the clamp. At 45 degrees the
    // spread is 1, so a rim particle heads along (1, 0, 1) normalised.
    const float coneSpread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.9f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        Vector3 position, direction;
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Point:
                direction = random.OnUnitSphere();
                break;
            case ParticleSystemShapeType::Sphere: {
                const Vector3 p = random.InsideUnitSphere();
                position = p * shape.radius;
                // A point almost at the centre has no usable outward direction, so a random one is
                // drawn instead.
                direction = p.SqrMagnitude() > 1e-12f ? p.Normalized() : random.OnUnitSphere();
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // The spread grows with the distance from the axis: straight ahead at the centre, the full
                // angle at the rim (also for a cone of radius 0).
                const Vector2 q = random.InsideUnitCircle();
                position = Vector3(q.x * shape.radius, q.y * shape.radius, 0.0f);
                direction = Vector3(q.x * coneSpread, q.y * coneSpread, 1.0f).Normalized();
                break;
            }
        }
        Particle p;
        if (worldSpace) {
            p.position = origin + rotation * Vector3::Scale(scale, position);
            // Velocity is rotated but not scaled: the object's scale widens the shape without
            // changing the speed.
            p.velocity = rotation * (direction * startSpeed);
        } else {
            p.position = position;
            p.velocity = direction * startSpeed;
        }
        p.startSize = startSize;
        p.startColor = startColor;
        p.startLifetime = startLifetime;
        // A startLifetime of 0 or below gives a particle that the next step removes.
        p.remainingLifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negated comparison so that a NaN dt is rejected along with 0 and negative ones.
    if (paused_ || !(dt > 0.0f)) return;
    // Age and move; the survivors keep their order.
    size_t w = 0;
    const size_t n = particles_.size();
    Particle* ps = particles_.data();
    // Compacts in place: r reads each particle, w is the next slot to keep. With lifetimes 0.5,
    // 0.01, 0.3 and dt 0.02 the second dies, the third moves to slot 1 and w ends at 2. This runs
    // in every state, so particles emitted while stopped also age.
    for (size_t r = 0; r < n; ++r) {
        Particle& p = ps[r];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.position += p.velocity * dt;
        if (w != r) ps[w] = p;  // close the gap a dead particle left
        ++w;
    }
    // Also trims from the end when maxParticles was lowered. It must precede emission, because
    // EmitNow works out its room from the size.
    particles_.resize(std::min(w, static_cast<size_t>(std::max(maxParticles, 0))));

    if (state_ == State::Playing) {
        const float before = playTime_;
        playTime_ += dt;
        // Only the overlap of this step with the emission window counts. With startDelay 1, a step
        // from 0.9 to 1.1 s emits for 0.1 s.
        const float begin = std::max(before, startDelay);
        float end = playTime_;
        if (!looping) end = std::min(end, startDelay + duration);
        if (end > begin && emission.enabled && emission.rateOverTime > 0.0f) {
            // Carries fractions between steps: rate 10 and dt 0.016 add 0.16 each time, so the
            // seventh step reaches 1.12, emits one and keeps 0.12.
            emitAccumulator_ += static_cast<double>(emission.rateOverTime) * static_cast<double>(end - begin);
            // A little slack so that rate x dt summing to a whole number in floats emits it.
            const double whole = std::floor(emitAccumulator_ + 1e-4);
            emitAccumulator_ = std::max(0.0, emitAccumulator_ - whole);
            // The cap keeps the cast within int range. Particles that find no room are not carried
            // over.
            EmitNow(static_cast<int>(std::min(whole, 1e9)));
        }
        if (!looping && playTime_ >= startDelay + duration) state_ = State::Stopping;
    }
    // Checked after the transition above, so a cycle that ends with no live particles stops in the
    // same step.
    if (state_ == State::Stopping && particles_.empty()) {
        state_ = State::Stopped;
        playTime_ = 0.0f;
    }
}

int ParticleSystem::GetParticles(Particle* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    const int n = std::min(size, particleCount());
    std::copy_n(particles_.data(), n, buffer);
    return n;
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    buffer.resize(particles_.size());
    // For an empty system the size is 0 and the other overload returns 0 without using the
    // pointer.
    return GetParticles(buffer.data(), static_cast<int>(buffer.size()));
}

void ParticleSystem::SetParticles(const Particle* particles, int count) {
    // A count of 0 changes nothing; it does not clear the system.
    if (!particles || count <= 0) return;
    count = std::min(count, std::max(maxParticles, 0));
    EnsureCapacity();
    const auto c = static_cast<size_t>(count);
    const size_t overlap = std::min(c, particles_.size());
    std::copy_n(particles, overlap, particles_.data());
    // With 3 alive and 5 given, three are overwritten and two appended; with 2 given, the third
    // stays as it was.
    if (c > overlap) particles_.insert(particles_.end(), particles + overlap, particles + c);
}

void ParticleSystem::OnEnable() {
    world().System<ParticleSimulation>().Add(*this);
    // A system that is still stopping or paused counts as playing and is not restarted. Children
    // are left out because each system handles its own enabling.
    if (playOnAwake && !isPlaying()) Play(false);
}

void ParticleSystem::OnDisable() {
    // State and particles are kept, so enabling the system again continues from where it was.
    world().System<ParticleSimulation>().Remove(*this);
}

void ParticleSystem::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("duration", duration, "Seconds of one emission cycle; without looping it stops emitting after one");
    f("looping", looping, "Emits cycle after cycle");
    f("playOnAwake", playOnAwake, "Plays whenever the system becomes enabled and active");
    f("startDelay", startDelay, "Seconds between Play and the first emission");
    f("startLifetime", startLifetime, "Seconds each new particle lives");
    f("startSpeed", startSpeed, "Speed of each new particle, m/s");
    f("startSize", startSize, "Size of each new particle, m");
    f("startColor", startColor, "Colour of each new particle");
    // The range belongs to the field description only; code can assign maxParticles directly,
    // which is why its uses above clamp negatives to 0.
    f("maxParticles", maxParticles, {0, kMaxParticles}, "Most particles alive at once");
    f("simulationSpace", simulationSpace,
      "Local: particles move with the object; World: they stay where emitted");
    f("emission.enabled", emission.enabled, "Whether the system emits over time");
    f("emission.rateOverTime", emission.rateOverTime, "Particles emitted per second while playing");
    f("shape.shapeType", shape.shapeType,
      "Where particles start: Point, inside a Sphere, or across a Cone's base");
    f("shape.radius", shape.radius, "Radius of the sphere or of the cone's base, m");
    f("shape.angle", shape.angle, "Spread of the cone at its rim, degrees (0 to 89.9)");
    f("colorOverLifetime.enabled", colorOverLifetime.enabled,
      "Fades each particle's colour to endColor as it ages (drawing only)");
    f("colorOverLifetime.endColor", colorOverLifetime.endColor, "Colour at the end of a particle's life");
    f("sizeOverLifetime.endScale", sizeOverLifetime.endScale,
      "Size at the end of a particle's life, times its start size (drawing only)");
    f("renderer.stretch", renderer.stretch,
      "Above 0: draws each particle as a streak this many seconds of flight long");
}

}  // namespace engine
