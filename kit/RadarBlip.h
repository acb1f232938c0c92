// How an object shows on radars: the image and size of its blip, so a carrier, a fighter and a missile
// read as different kinds. An object without one shows with the radar's own blip.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture2D;
}

class RadarBlip : public engine::Component {
    KOSMARA_COMPONENT(RadarBlip, engine::Component)

    engine::Ref<engine::Texture2D> Blip;
    float Size = 8;  // pixels

    void Fields(engine::FieldVisitor& f) override;
};
