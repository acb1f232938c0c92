// Base death callback: nothing to do on its own.
#include "game/FlightOnDead.h"

void FlightOnDead::OnDead(engine::Ref<engine::SceneObject> killer) {
    (void)killer;
}
