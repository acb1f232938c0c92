// RadarBlip's fields.
#include "kit/RadarBlip.h"

#include "engine/render/Texture2D.h"

void RadarBlip::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Blip", Blip);
    f("Size", Size);
}
