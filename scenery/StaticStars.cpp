// Star sky box: placement check, cube mesh, star material and the per-frame reset of its pose.
#include "scenery/StaticStars.h"

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CameraSkybox.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace Vantrel::Kosmara {

using engine::Vector2;
using engine::Vector3;

// GetComponents counts this component as well, so one is the normal result. In an editor world
// nothing is removed.
void StaticStars::OnCreate() {
    if (world().isEditor()) return;
    const auto copies = object().GetComponents<StaticStars>();
    if (copies.size() >= 2 || !GetComponent<engine::Camera>()) {
        // Tells OnEnable to do nothing, as it can still be called after the removal was requested.
        _removing = true;
        world().Destroy(this);
    }
}

// The order matters: the object must exist before its mesh, and CreateCustomMesh adds the renderer
// that SetShader gives a material to.
void StaticStars::OnEnable() {
    // A copy on its way out would leave a sky box behind that nothing keeps in place.
    if (_removing) return;
    if (!customSkybox) CreateCustomSkybox();
    // CreateCustomSkybox has already built the mesh for a new object. This covers an object set by
    // the scene, and a holder or mesh that has since been destroyed.
    if (!_meshFilter || !_mesh) CreateCustomMesh();
    SetShader();
    engine::Transform& sky = customSkybox->transform();
    sky.SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    sky.SetParent(&transform(), true);
    customSkybox->SetLayer(object().layer());
    customSkybox->SetHideFlags(engine::HideFlags::None);
    // The camera's own sky box is switched off so that the star cube takes its place.
    if (auto* box = GetComponent<engine::CameraSkybox>()) box->SetEnabled(false);
    if (customSkybox) customSkybox->SetActive(true);
}

// The cube is a child of the camera's object and turns with it, so its rotation is reset just
// before culling, when the camera has its final pose for the frame.
void StaticStars::OnPreCull() {
    if (engine::SceneObject* sky = customSkybox.get())
        sky->transform().SetRotation(engine::Quaternion::identity());
}

// Undoes the shift the cube took from its parent's movement during the update.
void StaticStars::OnAfterUpdate() {
    if (engine::SceneObject* sky = customSkybox.get()) sky->transform().SetPosition(Vector3::zero());
}

void StaticStars::CreateCustomSkybox() {
    engine::SceneObject& sky = world().CreateObject("CustomSkybox");
    // Must be set before CreateCustomMesh, which dereferences it.
    customSkybox = &sky;
    sky.transform().SetParent(&transform(), true);
    CreateCustomMesh();
}

// Needs customSkybox to be set. Old components are destroyed at once, so that they are gone before
// their replacements are added. The new renderer has no material until SetShader runs.
void StaticStars::CreateCustomMesh() {
    engine::World& w = world();
    engine::SceneObject& sky = *customSkybox;
    if (auto* old = sky.GetComponent<engine::MeshHolder>()) w.DestroyImmediate(old);
    engine::MeshHolder& holder = sky.AddComponent<engine::MeshHolder>();
    _meshFilter = &holder;
    // A mesh this component built before (its holder was removed by someone else) goes with it.
    if (engine::Mesh* previous = _mesh.get()) w.DestroyImmediate(previous);
    // An edge of 20000 puts each face 10000 from the origin, and the camera has to stay inside
    // that range to be surrounded by stars.
    _mesh = &GenCube(w, _side);
    holder.SetMesh(_mesh);
    if (auto* old = sky.GetComponent<engine::MeshRenderer>()) w.DestroyImmediate(old);
    auto& renderer = sky.AddComponent<engine::MeshRenderer>();
    // The backdrop must neither shade the scene nor pick up its shadows and probe lighting.
    renderer.shadowCastingMode = engine::ShadowCastingMode::Off;
    renderer.receiveShadows = false;
    renderer.lightProbeUsage = engine::LightProbeUsage::Off;
    renderer.reflectionProbeUsage = engine::ReflectionProbeUsage::Off;
}

// The two flags select one of four shaders, with the suffixes in a fixed order: both set gives
// "NX_StaticStars_Tint_Noise" after the common prefix. Since this runs on every enable, changed
// settings take effect at the next one.
void StaticStars::SetShader() {
    engine::World& w = world();
    std::string name = "NX_StaticStars";
    if (hasTintedStars) name += "_Tint";
    if (hasNoise) name += "_Noise";
    name = "Nebrix/" + name;
    auto* renderer = customSkybox->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    // Only a material this component made is destroyed: one the scene assigned may be shared.
    if (engine::Material* old = renderer->sharedMaterial().get(); old && old == _material.get())
        w.DestroyImmediate(old);
    engine::Material& m = w.CreateAsset<engine::Material>(engine::Shader::Find(w, name));
    m.name = name;
    _material = &m;
    renderer->SetMaterial(_material);
    m.SetTexture("_MainTex", starsTexture);
    // Tint and noise values are set only when the chosen shader is the variant for them.
    if (hasTintedStars) {
        m.SetColor("_StarsColor", starsColor);
        m.SetFloat("_StarsIntensity", starsIntensity);
    }
    if (hasNoise) {
        m.SetTexture("_NoiseTex", noiseTexture);
        m.SetColor("_NoiseColor", noiseColor);
    }
}

// Uses 24 vertices, four per face, instead of 8 shared corners, because each face needs its own
// normals and texture corners.
engine::Mesh& StaticStars::GenCube(engine::World& world, float _sideLength) {
    engine::Mesh& mesh = world.CreateAsset<engine::Mesh>();
    mesh.name = "CustomSkyboxCube";
    const float a = _sideLength * -0.5f;
    const float b = _sideLength * 0.5f;
    const Vector3 c0(a, a, b), c1(b, a, b), c2(b, a, a), c3(a, a, a);
    const Vector3 c4(a, b, b), c5(b, b, b), c6(b, b, a), c7(a, b, a);
    std::vector<Vector3> vertices = {
        c0, c1, c2, c3,  // bottom, y = a
        c7, c4, c0, c3,  // left, x = a
        c4, c5, c1, c0,  // front, z = b
        c6, c7, c3, c2,  // back, z = a
        c5, c6, c2, c1,  // right, x = b
        c7, c6, c5, c4,  // top, y = b
    };
    // In the same face order as the vertices, each pointing at the centre: the bottom face gets
    // (0, 1, 0).
    const Vector3 faceNormals[6] = {Vector3(0, 1, 0), Vector3(1, 0, 0),  Vector3(0, 0, -1),
                                    Vector3(0, 0, 1), Vector3(-1, 0, 0), Vector3(0, -1, 0)};
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int32_t> triangles;
    normals.reserve(24);
    uv.reserve(24);
    triangles.reserve(36);
    for (int f = 0; f < 6; ++f) {
        for (int i = 0; i < 4; ++i)
            normals.push_back(faceNormals[f]);
        uv.insert(uv.end(), {Vector2(1, 1), Vector2(0, 1), Vector2(0, 0), Vector2(1, 0)});
        const int32_t v = 4 * f;
        // Splits the face into two triangles; face 1 has v = 4 and gives 4, 5, 7 and 5, 6, 7. The
        // index order sets the visible side: for the bottom face with edge 2, (2, 0, 0) x (0, 0,
        // -2) = (0, 4, 0), which points inward like its normal. Reversing it would hide the cube
        // from inside.
        triangles.insert(triangles.end(), {v, v + 1, v + 3, v + 1, v + 2, v + 3});
    }
    // Vertices go in first because the triangles index them and the bounds are computed from them.
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
    return mesh;
}

void StaticStars::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("starsTexture", starsTexture, "Star image of the sky box (\"_MainTex\")");
    f("hasTintedStars", hasTintedStars, "Tints the stars with starsColor and starsIntensity");
    f("starsColor", starsColor, "Tint of the stars (with hasTintedStars)");
    f("starsIntensity", starsIntensity, "Brightness of the stars (with hasTintedStars)");
    f("hasNoise", hasNoise, "Lays a coloured noise over the stars");
    f("noiseTexture", noiseTexture, "Noise image (with hasNoise)");
    f("noiseColor", noiseColor, "Colour of the noise (with hasNoise)");
    f("customSkybox", customSkybox, "Sky box object; made on the first enable unless the scene sets it");
}

}  // namespace Vantrel::Kosmara
