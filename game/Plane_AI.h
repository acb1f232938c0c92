// Marker of an AI craft: adding it assembles the craft around the AI controller.
#pragma once
#include "engine/Engine.h"

class Plane_AI : public engine::Component {
    KOSMARA_COMPONENT(Plane_AI, engine::Component)
};
