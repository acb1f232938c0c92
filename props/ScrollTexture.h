// Scrolls the main texture of its renderer's own material vertically at a constant speed: the offset
// of "_MainTex" is (0, -t x scrollSpeed) with t the game time since the start. It is never wrapped,
// so the texture's wrap mode does the repeating.
#pragma once
#include "engine/Engine.h"

namespace engine {
class Renderer;
}

namespace brightmoth::hullworks {

class ScrollTexture : public engine::Behaviour {
    KOSMARA_COMPONENT(ScrollTexture, engine::Behaviour)

    // Texture offsets per second.
    float scrollSpeed = 0.5f;
    // The renderer whose material scrolls; set to the renderer on this object on the first frame.
    engine::Ref<engine::Renderer> rend;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace brightmoth::hullworks
