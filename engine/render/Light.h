// A light source: its kind, colour, intensity and reach. Game code drives intensity for flashes.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace engine {

enum class LightType { Spot, Directional, Point, Area };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
    KOSMARA_COMPONENT(Light, Behaviour)

    // Named so because type() is the run-time type of every engine object.
    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    // Reach of point and spot lights, in world units.
    float range = 10.0f;
    // Full cone angle of a spot light, in degrees.
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine

KOSMARA_ENUM(engine::LightType, {"Spot", engine::LightType::Spot},
             {"Directional", engine::LightType::Directional}, {"Point", engine::LightType::Point},
             {"Area", engine::LightType::Area})
KOSMARA_ENUM(engine::LightShadows, {"None", engine::LightShadows::None}, {"Hard", engine::LightShadows::Hard},
             {"Soft", engine::LightShadows::Soft})

inline void engine::Light::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("lightType", lightType,
      "Directional lights by direction alone; the others from the object within range");
    f("color", color, "Colour of the light");
    f("intensity", intensity, "Brightness the colour is multiplied by; 0 or less: off");
    f("range", range, "Reach of point and spot lights, m");
    f("spotAngle", spotAngle,
      "Full cone angle of a spot light, degrees; kept, the viewer lights it as a point");
    f("shadows", shadows, "Kept with the light; the viewer draws no shadows");
}
