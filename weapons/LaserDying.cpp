// Destructible target: the explosion that replaces it.
#include "weapons/LaserDying.h"

// Waits for killMe, then spawns the explosion at this component's own position and rotation before
// asking the world to destroy objectToKill, which may be a different object.
void LaserDying::OnUpdate() {
    if (killMe) KillGameObject();
}

void LaserDying::KillGameObject() {
    engine::World& w = world();
    const engine::Transform& t = transform();
    explodeEmitter = w.Instantiate(explodeEmitter.get(), t.position(), t.rotation());
    w.Destroy(objectToKill.get());
}

void LaserDying::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("explodeEmitter", explodeEmitter);
    f("objectToKill", objectToKill);
    f("dieAfterSeconds", dieAfterSeconds);
    f("killMe", killMe);
}
