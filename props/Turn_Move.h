// Turns and moves its object at constant rates every frame: first the turn (Euler angles, z then x then
// y), then the move, about and along the world axes or the object's own (already turned) axes.
#pragma once
#include "engine/Engine.h"

namespace brightmoth::hullworks {

class Turn_Move : public engine::Behaviour {
    KOSMARA_COMPONENT(Turn_Move, engine::Behaviour)

    // Degrees per second about x, y and z.
    float TurnX = 0;
    float TurnY = 0;
    float TurnZ = 0;
    // Units per second along x, y and z.
    float MoveX = 0;
    float MoveY = 0;
    float MoveZ = 0;
    // True: the world axes; false: the object's own.
    bool World = false;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;
};

}  // namespace brightmoth::hullworks
