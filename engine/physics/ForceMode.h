// How a force call changes a rigid body: spread over the next physics step or at once, with or without its
// mass.
#pragma once

namespace engine {

enum class ForceMode {
    Force,           // continuous, in newtons: the body's mass (or inertia) matters
    Acceleration,    // continuous, mass ignored
    Impulse,         // at once, in newton-seconds: mass matters
    VelocityChange,  // at once, mass ignored
};

}  // namespace engine
