// Marks the point a mission's AI craft fight and patrol around; the AI reads its world position.
#pragma once
#include "engine/Engine.h"

class BattleCenter : public engine::Component {
    KOSMARA_COMPONENT(BattleCenter, engine::Component)

    // Editor flag; nothing reads it.
    bool FixedFloor = true;

    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("FixedFloor", FixedFloor, "Editor flag; nothing reads it");
    }
};
