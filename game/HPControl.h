// Hit points value held for the editor on a craft; it has no behaviour.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class HPControl : public engine::Component {
    KOSMARA_COMPONENT(HPControl, engine::Component)

    int32_t HP = 1000;

    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("HP", HP, "Hit points held for the editor; no behaviour");
    }
};
