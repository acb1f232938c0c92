// A scenery explosion effect: removes its scene object a set time after it is made.
#pragma once
#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class Explosion : public engine::Behaviour {
    KOSMARA_COMPONENT(Explosion, engine::Behaviour)

    float destroyAfterSeconds = 8;

protected:
    void OnCreate() override { world().Destroy(&object(), destroyAfterSeconds); }

public:
    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("destroyAfterSeconds", destroyAfterSeconds, "Seconds before the explosion removes itself");
    }
};

}  // namespace Vantrel::Kosmara
