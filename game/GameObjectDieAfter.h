// Removes its scene object a fixed time after the object's first frame (short-lived effects).
#pragma once
#include "engine/Engine.h"

class GameObjectDieAfter : public engine::Behaviour {
    KOSMARA_COMPONENT(GameObjectDieAfter, engine::Behaviour)

    float dieAfterSeconds = 3;

protected:
    // Asks every frame for the object's removal dieAfterSeconds later; the earliest request wins,
    // so the object goes dieAfterSeconds after its first frame.
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("dieAfterSeconds", dieAfterSeconds, "Seconds after its first frame the object is removed");
    }

private:
    // Due time of the earliest request made; a later one that is not earlier changes nothing, so
    // it is not queued again (keeps the world's destroy queue at one entry per object).
    double requestedDue_ = 0;
    bool requested_ = false;
};
