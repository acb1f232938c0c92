// Constant turning and moving.
#include "props/Turn_Move.h"

namespace brightmoth::hullworks {

// Scales the rates by frame time, so speed does not depend on frame rate, and applies them in one
// chosen space.
void Turn_Move::OnUpdate() {
    const float dt = world().time().delta();
    const engine::Space space = World ? engine::Space::World : engine::Space::Self;
    engine::Transform& t = transform();
    // Turning first makes a move in own axes follow the new heading: TurnY 90 with MoveZ 1 traces
    // a circle of radius about 0.64.
    t.Rotate(engine::Vector3(TurnX * dt, TurnY * dt, TurnZ * dt), space);
    t.Translate(engine::Vector3(MoveX * dt, MoveY * dt, MoveZ * dt), space);
}

void Turn_Move::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TurnX", TurnX);
    f("TurnY", TurnY);
    f("TurnZ", TurnZ);
    f("MoveX", MoveX);
    f("MoveY", MoveY);
    f("MoveZ", MoveZ);
    f("World", World);
}

}  // namespace brightmoth::hullworks
