// Makes a craft appear to travel at warp speed by moving the world instead of the craft: on a warp start
// it records the scene's objects (leaving out cameras, lights, the craft, the deep-space backdrop, dust
// fields and whatever the exclusion lists name) and switches their colliders off; while the speed
// multiplier ramps up, holds and runs down, it pushes them backwards along the craft's travel, pushes
// the dust fields and nudges the background space camera, and hides what falls too far behind. A tunnel
// mesh ("WarpEffect") around the craft shows the distortion. When the run-down ends the colliders get
// their earlier state back; the objects stay where the warp left them.
//
// The spaceship controller drives it through Warp, SetBrightness, SetSpeed, SetStrength and
// SetUltraSpeedAddon. Everything runs in the after-update pass, after the dust fields have applied the
// push of the previous frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/data/Mesh.h"
#include "engine/render/Material.h"

namespace engine {
class AudioSource;
class MeshHolder;
class MeshRenderer;
class RigidBody;
class Texture2D;
}  // namespace engine

namespace Vantrel::Kosmara {

class SpaceParticles;
class SpaceSceneCamera;

class TravelWarp : public engine::Behaviour {
    KOSMARA_COMPONENT(TravelWarp, engine::Behaviour)

    enum class WarpState : int32_t { NONE = 0, ACCELERATE = 1, WARP = 2, DECELERATE = 3 };

    // One recorded scene object of the warp set.
    struct WarpObject {
        engine::Ref<engine::SceneObject> gameObject;
        engine::Ref<engine::Transform> transform;
        engine::Vector3 position;      // world position when the warp started
        bool colliderEnabled = false;  // its collider's state then (false without a collider)
    };

    engine::Ref<engine::Texture2D> warpTexture;  // bound as "_NoiseTex"
    engine::Vector2 textureTiling{1, 10};
    bool excludeDeepSpaceLayer = true;  // layer 20
    bool excludeCameras = true;
    bool excludeLights = true;
    bool excludeSelf = true;  // the craft and all its descendants
    // Dust fields are always left out of the warp set (the warp pushes them through WarpParticles);
    // clearing this records them as ordinary objects too.
    bool excludeSpaceParticles = true;
    std::vector<int32_t> excludedLayers;
    std::vector<engine::Ref<engine::SceneObject>> excludedGameObjects;
    std::vector<std::string> excludedTags;
    float acceleration = 10;  // change of the multiplier per second, up and down
    float maxSpeed = 20;      // multiplier cap before the add-on
    // World units per second per unit of multiplier, for pushed objects and dust.
    float surroundingObjectMultiplier = 20000;
    float visualWarpEffectMagnitude = 0.2f;
    float visualTextureSpeed = 0.5f;  // "_WarpSpeed" on creation
    // In full warp, recorded objects farther than this from the craft are deactivated.
    float warpSpeedHideDistance = 20000;
    engine::Ref<engine::AudioSource> audioSourceWarp;  // optional
    WarpState warpState = WarpState::NONE;

    // The request: true to warp, false to stop.
    bool Warp() const { return _warp; }
    void SetWarp(bool value) { _warp = value; }
    // The current speed multiplier W.
    float WarpSpeedMultiplier() const { return _warpSpeedMultiplier; }

    void SetBrightness(float _brightness);
    void SetSpeed(float _speed);
    // Values of 0.0001 or below switch the distortion off.
    void SetStrength(float _strength);
    // Raises the cap to maxSpeed + _ultraSpeedAdd from the next pass.
    void SetUltraSpeedAddon(float _ultraSpeedAdd);
    void EnableRenderer();
    void DisableRenderer();

    // Whether `candidate` is left out of the warp set (only its own components count).
    bool IsExcluded(const engine::SceneObject& candidate) const;

    // The tunnel: 17 rings of 9 vertices along local y, radius 250, closed to a point at both ends.
    engine::Mesh& CreateMesh();

protected:
    void OnCreate() override;
    // The warp itself: travel, cap, start, ramps, hiding, pushes, tunnel look, end, idle.
    void OnAfterUpdate() override;
    void OnDestroy() override;

public:
    void Fields(engine::FieldVisitor& f) override;

    // For tests and diagnostics.
    const std::vector<WarpObject>& warpObjects() const { return _warpObjects; }
    engine::Transform* warpEffectTransform() const { return _warpEffectTransform.get(); }
    engine::Material* material() const { return _material.get(); }
    engine::Mesh* mesh() const { return _mesh.get(); }
    float ultraSpeedAddon() const { return _ultraSpeedAddon; }

private:
    void StartWarp();
    void EndWarp();
    void Effects(const engine::Vector3& travel, float dt);
    void SetMaterialFloat(int id, float value);

    bool _warp = false;
    float _warpSpeedMultiplier = 0;
    engine::Ref<engine::Transform> _warpEffectTransform;
    engine::Ref<engine::MeshHolder> _meshFilter;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Ref<engine::Mesh> _mesh;
    engine::Ref<engine::Material> _material;
    engine::Ref<engine::RigidBody> _rigidbody;
    // The warp set in recording order; each scene object appears once (the scene's list has no repeats).
    std::vector<WarpObject> _warpObjects;
    std::vector<engine::Ref<SpaceParticles>> _spaceParticles;
    bool _spaceParticlesFilled = false;  // a warp start has filled _spaceParticles
    engine::Vector3 _previousPosition{0, 0, 0};
    engine::Ref<SpaceSceneCamera> _spaceCamera;
    float _ultraSpeedAddon = 0;
    int _shaderIDWarpBend = 0;
    int _shaderIDWarpRadiusMultiplier = 0;
    int _shaderIDWarpStrength = 0;
    int _shaderIDWarpBrightness = 0;
    int _shaderIDWarpSpeed = 0;
};

}  // namespace Vantrel::Kosmara

KOSMARA_ENUM(Vantrel::Kosmara::TravelWarp::WarpState, {"NONE", Vantrel::Kosmara::TravelWarp::WarpState::NONE},
             {"ACCELERATE", Vantrel::Kosmara::TravelWarp::WarpState::ACCELERATE},
             {"WARP", Vantrel::Kosmara::TravelWarp::WarpState::WARP},
             {"DECELERATE", Vantrel::Kosmara::TravelWarp::WarpState::DECELERATE})
