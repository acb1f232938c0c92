// Constant turning and moving.
#include "props/Turn_Move.h"

namespace brightmoth::hullworks {

void Turn_Move::OnUpdate() {
    const float dt = world().time().delta();
    // One choice of axes serves both the turn and the move.
    const engine::Space space = World ? engine::Space::World : engine::Space::Self;
    engine::Transform& t = transform();
    // With the object's own axes the order matters, because the move follows the heading just
    // turned to: TurnY 90 and MoveZ 1 in a 0.02 s frame turn it 1.8 degrees, then move it 0.02
    // along its new z, which traces a circle over time.
    t.Rotate(engine::Vector3(TurnX * dt, TurnY * dt, TurnZ * dt), space);
    t.Translate(engine::Vector3(MoveX * dt, MoveY * dt, MoveZ * dt), space);
}

void Turn_Move::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TurnX", TurnX, "Turn about x, degrees per second");
    f("TurnY", TurnY, "Turn about y, degrees per second");
    f("TurnZ", TurnZ, "Turn about z, degrees per second");
    f("MoveX", MoveX, "Move along x, m/s");
    f("MoveY", MoveY, "Move along y, m/s");
    f("MoveZ", MoveZ, "Move along z, m/s");
    f("World", World, "Uses the world axes; false: the object's own");
}

}  // namespace brightmoth::hullworks
