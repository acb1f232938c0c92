// Texture scrolling.
#include "props/ScrollTexture.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brightmoth::hullworks {

void ScrollTexture::OnStart() {
    rend = GetComponent<engine::Renderer>();
}

void ScrollTexture::OnUpdate() {
    // The property id is looked up on the first call only and then shared by all instances.
    static const int mainTex = engine::Shader::PropertyToId("_MainTex");
    // The offset comes from the total time, not from a running sum, so changing scrollSpeed makes
    // the texture jump: at 10 s, going from 0.5 to 1 moves the offset from -5 to -10.
    const float t = world().time().now();
    rend->material()->SetTextureOffset(mainTex, engine::Vector2(0, -t * scrollSpeed));
}

void ScrollTexture::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("scrollSpeed", scrollSpeed, "Texture offset change per second");
    f("rend", rend, "Renderer whose material scrolls; set to this object's renderer on the first frame");
}

}  // namespace brightmoth::hullworks
