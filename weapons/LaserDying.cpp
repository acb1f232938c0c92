// Destructible target: the explosion that replaces it.
#include "weapons/LaserDying.h"

// LaserImpact only sets the flag during its contact; the replacement itself waits for this update.
void LaserDying::OnUpdate() {
    if (killMe) KillGameObject();
}

// Reads the pose for the explosion before asking for the removal, because objectToKill is normally
// the very object this component sits on.
void LaserDying::KillGameObject() {
    engine::World& w = world();
    const engine::Transform& t = transform();
    explodeEmitter = w.Instantiate(explodeEmitter.get(), t.position(), t.rotation());
    w.Destroy(objectToKill.get());
}

void LaserDying::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("explodeEmitter", explodeEmitter,
      "Explosion template made when it fires; replaced by the made instance");
    f("objectToKill", objectToKill, "Object to remove (set by LaserImpact: the target itself)");
    f("dieAfterSeconds", dieAfterSeconds, "Editor value; nothing reads it");
    f("killMe", killMe,
      "Set by LaserImpact; while set, each frame makes the explosion and removes the target");
}
