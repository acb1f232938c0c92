// Travel warp: the warp set, the multiplier's ramps, the pushes and the tunnel's material.
#include "scenery/TravelWarp.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/data/Mesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "scenery/SpaceParticles.h"
#include "scenery/SpaceSceneCamera.h"

namespace Vantrel::Kosmara {

using engine::Vector3;
using engine::Vector4;

namespace {
constexpr int kDeepSpaceLayer = 20;
// Seventeen lines of vertices bound 16 sides, and nine steps bound 8 segments along the axis. The
// 768 indices reserved in CreateMesh follow from these two: 16 * 8 quads of 6 indices. The angle,
// the step length and the uv factors are written out for 17 and 9, so changing either constant
// means changing those too.
constexpr int kRings = 17;
constexpr int kSteps = 9;
}  // namespace

// Does nothing while there is no material, so a value set before OnCreate is dropped rather than
// kept for later.
void TravelWarp::SetMaterialFloat(int id, float value) {
    if (engine::Material* m = _material.get()) m->SetFloat(id, value);
}

void TravelWarp::SetBrightness(float _brightness) {
    SetMaterialFloat(_shaderIDWarpBrightness, _brightness);
}

void TravelWarp::SetSpeed(float _speed) {
    SetMaterialFloat(_shaderIDWarpSpeed, _speed);
}

void TravelWarp::SetStrength(float _strength) {
    // The comparison also turns negative values and NaN into 0, so the shader gets either 0 or a
    // strength above the threshold.
    SetMaterialFloat(_shaderIDWarpStrength, _strength > 0.0001f ? _strength : 0.0f);
}

void TravelWarp::SetUltraSpeedAddon(float _ultraSpeedAdd) {
    // Just stored here; OnAfterUpdate works the cap out afresh in each pass. Lowering the add-on
    // therefore cuts the multiplier in one step: at maxSpeed 20, going from an add-on of 30 to 0
    // takes a multiplier of 50 to 20 in the next pass, without a ramp.
    _ultraSpeedAddon = _ultraSpeedAdd;
}

void TravelWarp::EnableRenderer() {
    if (engine::MeshRenderer* r = _meshRenderer.get(); r && !r->enabled()) r->SetEnabled(true);
}

void TravelWarp::DisableRenderer() {
    if (engine::MeshRenderer* r = _meshRenderer.get(); r && r->enabled()) r->SetEnabled(false);
}

// Builds the tube as 17 lengthwise lines of vertices, one per angle, and joins neighbouring lines
// with quads. Vertex j of line r has the index 9 * r + j, and the triangle loop relies on that
// order. The caller keeps the mesh in _mesh, through which OnDestroy later destroys it.
engine::Mesh& TravelWarp::CreateMesh() {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<engine::Vector2> uv;
    vertices.reserve(kRings * kSteps);
    normals.reserve(kRings * kSteps);
    uv.reserve(kRings * kSteps);
    for (int r = 0; r < kRings; ++r) {
        // Ring 16 repeats ring 0's angle, so the seam has vertices of its own.
        const float theta = static_cast<float>(r % 16) * 0.0625f * 6.2831855f;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        for (int j = 0; j < kSteps; ++j) {
            // The first and last step lie on the axis, which closes the tube at both ends.
            const float rho = (j == 0 || j == kSteps - 1) ? 0.0f : 250.0f;
            const int v = kSteps * r + j;
            // The steps run from y = 50000 (j = 0) through 0 (j = 4) to -50000 (j = 8).
            vertices.emplace_back(c * rho, 50000.0f - 12500.0f * static_cast<float>(j), s * rho);
            // Normals point inwards, at the axis, since the tunnel is seen from inside.
            normals.emplace_back(-c, 0.0f, -s);
            uv.emplace_back(static_cast<float>(v) * 0.0625f, static_cast<float>(j) * 0.11111111f);
        }
    }
    std::vector<int32_t> triangles;
    triangles.reserve(768);
    auto at = [](int r, int j) { return kSteps * r + j; };
    for (int r = 0; r < kRings - 1; ++r) {
        for (int s = 0; s < kSteps - 1; ++s) {
            // Each quad gives two triangles; for r = 0 and s = 0 they are (9, 1, 0) and (10, 1,
            // 9). At the tips two corners of one of them share a point on the axis, so that
            // triangle has no area. Both use the same winding, which decides the visible side when
            // back faces are culled.
            triangles.insert(triangles.end(), {at(r + 1, s), at(r, s + 1), at(r, s)});
            triangles.insert(triangles.end(), {at(r + 1, s + 1), at(r, s + 1), at(r + 1, s)});
        }
    }
    engine::Mesh& mesh = world().CreateAsset<engine::Mesh>();
    mesh.name = "WarpEffect";
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
}

void TravelWarp::OnCreate() {
    engine::World& w = world();
    engine::SceneObject& effect = w.CreateObject("WarpEffect", &object());
    _warpEffectTransform = effect.transform();
    effect.transform().SetLocalPosition(Vector3(0, 0, 0));
    effect.transform().SetLocalEulerAngles(Vector3(90, 0, 0));  // the tube's axis along the craft's forward

    engine::MeshHolder& holder = effect.AddComponent<engine::MeshHolder>();
    _meshFilter = holder;
    engine::MeshRenderer& renderer = effect.AddComponent<engine::MeshRenderer>();
    _meshRenderer = renderer;
    _mesh = CreateMesh();
    holder.SetMesh(_mesh);

    engine::Material& material =
        w.CreateAsset<engine::Material>(engine::Shader::Find(w, "Nebrix/NX_WarpFXDistortion"));
    material.name = "WarpEffect";
    material.SetTexture("_NoiseTex", warpTexture);
    material.SetTextureScale("_NoiseTex", textureTiling);
    _material = material;
    renderer.SetMaterial(_material);

    // Not finding the camera here is no failure: OnAfterUpdate goes on looking for a
    // SpaceSceneCamera by type until it has one.
    if (engine::SceneObject* camera = w.FindWithTag("SpaceScene_Camera"))
        _spaceCamera = camera->GetComponent<SpaceSceneCamera>();
    else
        w.log().Info(
            "There is no Space Camera with the tag 'SpaceScene_Camera' in the scene. Add it from the "
            "Prefabs/SpaceSceneElements folder.");

    // The ids must be known before SetStrength and the speed are applied below; until then they
    // are all 0 and the values would go to the wrong property.
    _shaderIDWarpBend = engine::Shader::PropertyToId("_WarpBend");
    _shaderIDWarpRadiusMultiplier = engine::Shader::PropertyToId("_WarpRadiusMultiplier");
    _shaderIDWarpStrength = engine::Shader::PropertyToId("_WarpStrength");
    _shaderIDWarpBrightness = engine::Shader::PropertyToId("_WarpBrightness");
    _shaderIDWarpSpeed = engine::Shader::PropertyToId("_WarpSpeed");

    DisableRenderer();
    SetStrength(0);
    _rigidbody = GetComponent<engine::RigidBody>();
    SetMaterialFloat(_shaderIDWarpSpeed, visualTextureSpeed);
}

void TravelWarp::OnDestroy() {
    // The mesh and material are this component's; the tunnel object goes with the craft.
    engine::World& w = world();
    if (engine::Material* m = _material.get()) w.DestroyImmediate(m);
    if (engine::Mesh* m = _mesh.get()) w.DestroyImmediate(m);
}

// A single matching rule is enough to leave an object out, and empty lists leave out nothing.
// StartWarp asks this once per object, so changing a rule during a warp has no effect until the
// next one.
bool TravelWarp::IsExcluded(const engine::SceneObject& x) const {
    if (excludeCameras && x.GetComponent<engine::Camera>()) return true;
    if (excludeLights && x.GetComponent<engine::Light>()) return true;
    if (excludeDeepSpaceLayer && x.layer() == kDeepSpaceLayer) return true;
    if (excludeSpaceParticles && x.GetComponent<SpaceParticles>()) return true;
    const int layer = x.layer();
    if (std::find(excludedLayers.begin(), excludedLayers.end(), layer) != excludedLayers.end()) return true;
    for (const std::string& tag : excludedTags)
        if (x.CompareTag(tag)) return true;
    for (const engine::Ref<engine::SceneObject>& o : excludedGameObjects)
        if (o.get() == &x) return true;
    // The tunnel object hangs below the craft, so this rule also keeps the tunnel from being
    // pushed away with the scenery.
    if (excludeSelf && x.transform().IsChildOf(transform())) return true;
    return false;
}

// Takes a snapshot: objects that are created or activated later in the warp are not pushed or
// hidden. It must run from the idle state, because a second run in mid-warp would record the
// colliders as already off, and EndWarp would then leave them off.
void TravelWarp::StartWarp() {
    engine::World& w = world();
    _warpObjects.clear();
    for (engine::SceneObject* x : w.AllActiveObjects()) {
        if (IsExcluded(*x)) continue;
        WarpObject record;
        record.gameObject = x;
        record.transform = x->transform();
        record.position = x->transform().position();
        if (engine::Collider* c = x->GetComponent<engine::Collider>()) {
            // Read the state before switching the collider off; the other way round each record
            // would hold false.
            record.colliderEnabled = c->enabled();
            c->SetEnabled(false);
        }
        _warpObjects.push_back(std::move(record));
    }
    _spaceParticles.clear();
    // Dust fields are gathered apart from the warp set, without asking IsExcluded, because Effects
    // hands them their push through SetWarpParticles.
    w.ForEachOfType(SpaceParticles::StaticType(), true, [this](engine::Component* c) {
        _spaceParticles.emplace_back(static_cast<SpaceParticles*>(c));
    });
    _spaceParticlesFilled = true;
    EnableRenderer();
    warpState = WarpState::ACCELERATE;
}

void TravelWarp::EndWarp() {
    // The last run-down step can leave the multiplier a little below 0, for example 0.1 - 10 *
    // 0.02 = -0.1, so it is set to exactly 0 for the next warp.
    _warpSpeedMultiplier = 0;
    DisableRenderer();
    for (const WarpObject& record : _warpObjects) {
        engine::SceneObject* o = record.gameObject.get();
        // Objects destroyed during the warp are skipped.
        if (!o) continue;
        if (engine::Collider* c = o->GetComponent<engine::Collider>()) c->SetEnabled(record.colliderEnabled);
    }
    warpState = WarpState::NONE;
}

// Applies one pass of the warp at the current multiplier; m is the craft's travel since the
// previous pass. Sound, bend and tunnel radius are updated even when the craft hardly moves, while
// the pushes and the distortion need a clear direction of travel.
void TravelWarp::Effects(const Vector3& m, float dt) {
    float& w = _warpSpeedMultiplier;
    if (engine::AudioSource* audio = audioSourceWarp.get()) {
        // At maxSpeed 20, a multiplier of 10 gives volume 0.5 and pitch 1. With an add-on it can
        // reach 30: the volume stays at 1 and the pitch rises to 2.
        audio->SetVolume(std::clamp(w / maxSpeed, 0.0f, 1.0f));
        audio->SetPitch(w / maxSpeed + 0.5f);
    }
    // The limit is travel per pass, not speed: at 50 passes a second, 0.1 corresponds to 5 units
    // per second.
    if (m.Magnitude() > 0.1f) {
        const Vector3 direction = m.Normalized();
        // With the default settings, a multiplier of 20 and a pass of 0.02 s, each object moves 20
        // * 0.02 * 20000 = 8000 units.
        const Vector3 push = -direction * w * dt * surroundingObjectMultiplier;
        for (const WarpObject& record : _warpObjects) {
            if (engine::Transform* t = record.transform.get()) t->SetPosition(t->position() + push);
        }
        // The dust gets the travel itself, not its direction: faster craft, faster dust.
        const Vector3 dust = -m * w * dt * surroundingObjectMultiplier;
        for (const engine::Ref<SpaceParticles>& p : _spaceParticles)
            if (SpaceParticles* field = p.get()) field->SetWarpParticles(dust);
        // Grows with the square of the multiplier: with the defaults 5 gives 0.2 * 5 * 0.25 =
        // 0.25, and 10 already reaches the limit of 1.
        SetStrength(std::clamp(visualWarpEffectMagnitude * w * (w / maxSpeed), 0.0f, 1.0f));
        // Used without a check because OnAfterUpdate returns before any phase while there is no
        // space camera.
        _spaceCamera->Move(direction * w * 0.01f);
    } else {
        SetStrength(0);
    }
    if (engine::RigidBody* body = _rigidbody.get()) {
        const Vector3 a = body->angularVelocity();
        // Turns the spin into the craft's own axes and gives it back the length it had in world
        // space, so the tunnel bends relative to the craft.
        const Vector3 b = transform().InverseTransformDirection(a).Normalized() * a.Magnitude();
        if (engine::Material* mat = _material.get())
            mat->SetVector(_shaderIDWarpBend, Vector4(b.x, b.y, b.z, 0));
    }
    if (engine::Camera* main = engine::Camera::main(world())) {
        const float distance = Vector3::Distance(main->transform().position(), transform().position());
        // Scales the tunnel with the main camera's distance from the craft: 500 units give 2.1,
        // 250 give 1.05.
        SetMaterialFloat(_shaderIDWarpRadiusMultiplier, distance / 500.0f * 2.1f);
    }
}

// Runs the phases as a chain of separate tests, not a switch, so one pass can go through several:
// a request starts the warp, adds the first step of speed and applies the effects at once. With
// the defaults the multiplier gains 0.2 in a pass of 0.02 s and takes about 2 s to reach 20.
void TravelWarp::OnAfterUpdate() {
    // Nothing warps until there is a background camera to nudge.
    if (!_spaceCamera) {
        _spaceCamera = world().FindFirst<SpaceSceneCamera>();
        return;
    }
    const float dt = world().time().delta();
    const Vector3 position = transform().position();
    const Vector3 m = position - _previousPosition;
    // Stored before the phases, which return from several places, and also while idle, so that a
    // warp begins with one pass of travel and not with the whole way flown since the last warp.
    _previousPosition = position;
    float& w = _warpSpeedMultiplier;
    const float cap = maxSpeed + _ultraSpeedAddon;
    // Trimming comes before the phases: a multiplier of 20.1 becomes 20, fails the test for being
    // below the cap and so moves on to full warp.
    if (w > cap) w = cap;

    // A request made during the run-down waits here until EndWarp has restored the colliders; the
    // next pass then records a new set.
    if (_warp && warpState == WarpState::NONE) StartWarp();

    bool effects = true;
    if (warpState == WarpState::ACCELERATE) {
        if (w < cap)
            w += acceleration * dt;  // may pass the cap; the next pass trims it
        else
            warpState = WarpState::WARP;
        // Comes after the ramp so that a stop request overrides a change to full warp made just
        // above.
        if (!_warp) warpState = WarpState::DECELERATE;
    }
    if (warpState == WarpState::WARP) {
        const float hide = warpSpeedHideDistance;
        for (const WarpObject& record : _warpObjects) {
            engine::SceneObject* o = record.gameObject.get();
            if (!o || !o->activeSelf()) continue;
            // Distance counts in every direction, not just behind the craft. Hidden objects stay
            // in the set and are still pushed.
            if (Vector3::Distance(o->transform().position(), position) > hide) o->SetActive(false);
        }
        if (!_warp) warpState = WarpState::DECELERATE;
        if (w < cap) {
            // This also replaces a run-down chosen just above. A stop request that meets a raised
            // cap thus takes effect one pass later, when the ramp block sees it.
            warpState = WarpState::ACCELERATE;  // the add-on was raised: straight to the effects
            Effects(m, dt);
            return;
        }
    }
    if (warpState == WarpState::DECELERATE) {
        if (w > 0.0001f) {
            w -= acceleration * dt;  // may fall below 0 for one pass
            // Hidden objects come back as soon as the run-down starts, not at its end, so they are
            // seen moving while the craft slows.
            for (const WarpObject& record : _warpObjects) {
                engine::SceneObject* o = record.gameObject.get();
                if (o && !o->activeSelf()) o->SetActive(true);
            }
        } else {
            // Skipping the effects lets this pass go on to the idle part below, so the dust gets
            // its zero push in the same pass that ends the warp.
            effects = false;
            EndWarp();
        }
    }
    if (effects && warpState != WarpState::NONE) {
        Effects(m, dt);
        return;
    }
    // Idle: the dust stops being pushed once a warp has handed it a push.
    if (_spaceParticlesFilled) {
        for (const engine::Ref<SpaceParticles>& p : _spaceParticles)
            if (SpaceParticles* field = p.get()) field->SetWarpParticles(Vector3(0, 0, 0));
    }
}

// The quoted names are the keys under which content files set these fields, so renaming one breaks
// the content that uses it. The multiplier and the request are not listed; they are run-time
// state.
void TravelWarp::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("warpTexture", warpTexture, "Noise image of the tunnel (\"_NoiseTex\")");
    f("textureTiling", textureTiling, "Tiling of the tunnel's noise");
    f("excludeDeepSpaceLayer", excludeDeepSpaceLayer, "Leaves objects on layer 20 out of the warp");
    f("excludeCameras", excludeCameras, "Leaves objects with a camera out of the warp");
    f("excludeLights", excludeLights, "Leaves objects with a light out of the warp");
    f("excludeSelf", excludeSelf, "Leaves the craft and all below it out of the warp");
    f("excludeSpaceParticles", excludeSpaceParticles,
      "Leaves dust fields out as objects (the warp pushes them anyway)");
    f("excludedLayers", excludedLayers, "Further layers left out of the warp");
    f("excludedGameObjects", excludedGameObjects, "Further objects left out of the warp");
    f("excludedTags", excludedTags, "Tags left out of the warp");
    f("acceleration", acceleration, "Change of the speed multiplier per second, up and down");
    f("maxSpeed", maxSpeed, "Cap of the speed multiplier, before the ultra add-on");
    f("surroundingObjectMultiplier", surroundingObjectMultiplier,
      "Push of the objects and dust per unit of multiplier, m/s");
    f("visualWarpEffectMagnitude", visualWarpEffectMagnitude,
      "Tunnel distortion: this * W * W / maxSpeed for multiplier W, at most 1");
    f("visualTextureSpeed", visualTextureSpeed, "Speed of the tunnel's noise (\"_WarpSpeed\") on creation");
    f("warpSpeedHideDistance", warpSpeedHideDistance,
      "In full warp, objects farther than this from the craft are hidden, m");
    f("audioSourceWarp", audioSourceWarp, "Sound of the warp; optional");
    f("warpState", warpState, "Phase of the warp: idle, speeding up, in full warp or slowing down");
}

}  // namespace Vantrel::Kosmara
