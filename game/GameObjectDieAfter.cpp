// Timed removal of a scene object.
#include "game/GameObjectDieAfter.h"

void GameObjectDieAfter::OnUpdate() {
    engine::World& w = world();
    const double due = w.time().nowPrecise() + dieAfterSeconds;
    // Passes again only if dieAfterSeconds drops enough to bring the due time forward, say from 13
    // to 11.
    if (requested_ && due >= requestedDue_) return;
    requested_ = true;
    requestedDue_ = due;
    w.Destroy(&object(), dieAfterSeconds);
}
