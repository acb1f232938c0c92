// RadarBlip's fields.
#include "kit/RadarBlip.h"

#include "engine/render/Texture2D.h"

// Hands over the base component's fields first, then the blip image and its size.
void RadarBlip::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Blip", Blip, "Image the radar shows for this object");
    f("Size", Size, "Size of this object's blip, pixels");
}
