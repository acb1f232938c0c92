// A star backdrop for the camera it sits on: an inward-facing cube around the world origin, drawn with
// a star material, kept at the origin and unrotated while the camera moves and turns inside it.
#pragma once
#include "engine/Engine.h"
#include "engine/data/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Texture2D.h"

namespace Vantrel::Kosmara {

class StaticStars : public engine::Behaviour {
    KOSMARA_COMPONENT(StaticStars, engine::Behaviour)

    engine::Ref<engine::Texture2D> starsTexture;
    bool hasTintedStars = false;
    engine::Color starsColor{1, 1, 1, 1};
    float starsIntensity = 1;
    bool hasNoise = false;
    engine::Ref<engine::Texture2D> noiseTexture;
    engine::Color noiseColor{0, 0.1f, 0.3f, 1};
    // Made on the first enable unless the scene sets it.
    engine::Ref<engine::SceneObject> customSkybox;

protected:
    // Removes a copy that is one of several on its object, or that sits on an object without a camera.
    void OnCreate() override;
    // Builds the sky box (object and mesh once, a fresh material every time) and puts it in place.
    void OnEnable() override;
    // Keeps the stars fixed in the world while the camera turns.
    void OnPreCull() override;
    // Keeps the cube centred on the world origin while the camera moves.
    void OnAfterUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

    // A cube of edge `_sideLength` centred on the origin, every face turned inward, each face carrying
    // the whole texture square. The caller owns the new mesh (an asset of `world`).
    static engine::Mesh& GenCube(engine::World& world, float _sideLength);

    engine::Ref<engine::MeshHolder> meshHolder() const { return _meshFilter; }
    engine::Ref<engine::Mesh> mesh() const { return _mesh; }

private:
    void CreateCustomSkybox();
    void CreateCustomMesh();
    void SetShader();

    engine::Ref<engine::MeshHolder> _meshFilter;
    engine::Ref<engine::Mesh> _mesh;
    float _side = 20000;
    // The material this component made last; the one it replaces on the next enable.
    engine::Ref<engine::Material> _material;
    bool _removing = false;  // removed itself on creation
};

}  // namespace Vantrel::Kosmara
