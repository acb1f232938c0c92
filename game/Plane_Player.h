// Marker of the player's craft: adding it assembles the whole craft through its requirements.
#pragma once
#include "engine/Engine.h"

class Plane_Player : public engine::Component {
    KOSMARA_COMPONENT(Plane_Player, engine::Component)
};
