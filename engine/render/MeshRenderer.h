// Draws the mesh of the MeshHolder on the same object with its materials.
#pragma once
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    KOSMARA_COMPONENT(MeshRenderer, Renderer)

    MeshRenderer() = default;
};

}  // namespace engine
