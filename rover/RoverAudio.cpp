// Engine pitch from forward speed.
#include "rover/RoverAudio.h"

#include <cmath>

void RoverAudio::OnCreate() {
    (void)jetPitch;
    carRigidbody = GetComponent<engine::RigidBody>();
}

void RoverAudio::OnPhysicsStep() {
    // In the object's own axes z is the forward speed, so sliding sideways or falling leaves the
    // pitch of a level rover alone.
    const engine::Vector3 v = transform().InverseTransformDirection(carRigidbody->velocity());
    // With SpeedToRevs 0.1, speeds up to 5 give 0.5, a speed of 10 gives 1.0, and 15 or more gives
    // 1.5.
    jetSound->SetPitch(engine::Mathf::Clamp(std::fabs(v.z) * SpeedToRevs, LowPitch, HighPitch));
}

void RoverAudio::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("jetSound", jetSound, "The looping engine sound, pitched with speed");
    f("SpeedToRevs", SpeedToRevs, "Engine pitch per m/s of forward speed; the pitch stays within 0.5 to 1.5");
}
