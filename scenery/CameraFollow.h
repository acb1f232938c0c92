// Moves the camera it sits on relative to a target: a chase view behind and above it, a spectator view
// that watches from its place and closes in when the target gets too far, or a mouse-driven orbit.
// A held freeze key stops the following. The move runs in the physics step, the update or after all
// updates (updateMode), to match how the target itself moves.
#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/input/Key.h"

namespace Vantrel::Kosmara {

class CameraFollow : public engine::Behaviour {
    KOSMARA_COMPONENT(CameraFollow, engine::Behaviour)

    enum class UpdateMode : int32_t { FIXED_UPDATE = 0, UPDATE = 1, LATE_UPDATE = 2 };
    enum class FollowMode : int32_t { CHASE = 0, SPECTATOR = 1, ORBIT = 2 };

    UpdateMode updateMode = UpdateMode::FIXED_UPDATE;
    FollowMode followMode = FollowMode::SPECTATOR;
    engine::Ref<engine::Transform> target;
    // Chase: distance behind the target; spectator: the distance beyond which the camera closes in;
    // orbit: factor of the horizontal mouse speed.
    float distance = 60;
    float chaseHeight = 15;
    float followDamping = 0.3f;
    float lookAtDamping = 4;
    engine::Key freezeKey = engine::Key::None;
    float orbitDistance = 50;
    engine::Vector2 orbitSpeed{70, 70};
    float orbitDistanceMin = 20;
    float orbitDistanceMax = 200;

    // One move of the camera in the current follow mode, by the current frame (or physics step) time.
    void DoCamera();

    // Orbit yaw (x, degrees) and pitch (y, degrees in [-80, 80]).
    engine::Vector2 orbitPosition() const { return _orbitPosition; }

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void OnAfterUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    bool FreezeHeld() const;

    engine::Vector2 _orbitPosition{0, 0};
    engine::Ref<engine::Transform> _cacheTransform;
};

}  // namespace Vantrel::Kosmara

KOSMARA_ENUM(Vantrel::Kosmara::CameraFollow::UpdateMode,
             {"FIXED_UPDATE", Vantrel::Kosmara::CameraFollow::UpdateMode::FIXED_UPDATE},
             {"UPDATE", Vantrel::Kosmara::CameraFollow::UpdateMode::UPDATE},
             {"LATE_UPDATE", Vantrel::Kosmara::CameraFollow::UpdateMode::LATE_UPDATE})
KOSMARA_ENUM(Vantrel::Kosmara::CameraFollow::FollowMode,
             {"CHASE", Vantrel::Kosmara::CameraFollow::FollowMode::CHASE},
             {"SPECTATOR", Vantrel::Kosmara::CameraFollow::FollowMode::SPECTATOR},
             {"ORBIT", Vantrel::Kosmara::CameraFollow::FollowMode::ORBIT})
