// Follow camera: the three follow modes and the choice of the update that moves the camera.
#include "scenery/CameraFollow.h"

#include "engine/input/Input.h"

namespace Vantrel::Kosmara {

using engine::Quaternion;
using engine::Vector3;

// The orbit takes over the camera's present angles only if followMode is already ORBIT here. A
// later change to ORBIT goes on from what _orbitPosition holds, which is (0, 0) until the first
// orbit move.
void CameraFollow::OnStart() {
    _cacheTransform = &transform();
    if (followMode == FollowMode::ORBIT) {
        // As the platform reports them, each in [0, 360): a camera pitched up 10 degrees starts at 350.
        const Vector3 e = _cacheTransform->eulerAngles();
        // The axes cross over: yaw, the turn about y, goes into x, and pitch, the turn about x,
        // into y, to match the mouse axes in DoCamera.
        _orbitPosition = engine::Vector2(e.y, e.x);
    }
}

// The three callbacks test updateMode on each call, so just one of them moves the camera for a
// given setting, and a change takes effect while running.
void CameraFollow::OnPhysicsStep() {
    if (updateMode == UpdateMode::FIXED_UPDATE) DoCamera();
}

void CameraFollow::OnUpdate() {
    if (updateMode == UpdateMode::UPDATE) DoCamera();
}

void CameraFollow::OnAfterUpdate() {
    if (updateMode == UpdateMode::LATE_UPDATE) DoCamera();
}

bool CameraFollow::FreezeHeld() const {
    return freezeKey != engine::Key::None && world().input().GetKey(freezeKey);
}

// The fallback to transform() covers a call made before OnStart has filled the cached reference.
// Without a target the camera stays where it is.
void CameraFollow::DoCamera() {
    engine::Transform* t = target.get();
    if (!t) return;
    engine::Transform& cam = _cacheTransform ? *_cacheTransform : transform();
    const float dt = world().time().delta();
    switch (followMode) {
        case FollowMode::CHASE: {
            if (FreezeHeld()) return;
            // Turns toward the target's own rotation, not toward a look at it.
            cam.SetRotation(Quaternion::Lerp(cam.rotation(), t->rotation(), dt * lookAtDamping));
            // The offsets run along the target's own axes, by default 60 back and 15 up, so a
            // rolling target swings this point round with it.
            const Vector3 goal = t->position() - t->forward() * distance + t->up() * chaseHeight;
            // Covers a share of the remaining gap, not a fixed step: with dt 0.02 and
            // followDamping 0.3 that is 0.02 * 0.3 * 10 = 0.06, or 6 percent. The camera therefore
            // trails a moving target.
            cam.SetPosition(Vector3::Lerp(cam.position(), goal, dt * followDamping * 10.0f));
            break;
        }
        case FollowMode::SPECTATOR: {
            const Quaternion look = Quaternion::LookRotation(t->position() - cam.position(), Vector3::up());
            cam.SetRotation(Quaternion::Lerp(cam.rotation(), look, dt * lookAtDamping));
            // Tested after the turn, so a held key stops only the approach and the camera goes on
            // watching. The other two modes test it first and hold still entirely.
            if (FreezeHeld()) return;
            // Heads for the target itself but only from beyond distance, so the approach ends near
            // that radius. From 100 away, a share of 0.02 * 0.3 = 0.006 moves it 0.6.
            if (Vector3::Distance(cam.position(), t->position()) > distance)
                cam.SetPosition(Vector3::Lerp(cam.position(), t->position(), dt * followDamping));
            break;
        }
        case FollowMode::ORBIT: {
            if (FreezeHeld()) return;
            const engine::Input& input = world().input();
            // With the defaults one unit of mouse travel gives 70 * 60 * 0.002 = 8.4 degrees of
            // yaw and 70 * -0.2 = -14 of pitch. The factor is distance, not orbitDistance, so
            // zooming leaves the mouse speed alone.
            _orbitPosition.x += input.GetAxis("Mouse X") * orbitSpeed.x * distance * 0.002f;
            _orbitPosition.y += input.GetAxis("Mouse Y") * orbitSpeed.y * -0.2f;
            // Stops 10 degrees short of straight up and down, so the orbit cannot tip over the
            // pole.
            _orbitPosition.y = engine::Mathf::Clamp(_orbitPosition.y, -80.0f, 80.0f);
            const Quaternion r = Quaternion::Euler(_orbitPosition.y, _orbitPosition.x, 0);
            // The result is written back to the field, so the zoom lasts. A wheel value of 0.1
            // takes 50 to 30; another would give 10 and is held at 20.
            orbitDistance = engine::Mathf::Clamp(orbitDistance + input.GetAxis("Mouse ScrollWheel") * -200.0f,
                                                 orbitDistanceMin, orbitDistanceMax);
            cam.SetRotation(r);
            // The same r turns the camera and its offset, which keeps the target in the middle of
            // the view. This mode has no damping.
            cam.SetPosition(r * Vector3(0, 0, -orbitDistance) + t->position());
            break;
        }
    }
}

void CameraFollow::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("updateMode", updateMode, "When the camera moves: every physics step, frame, or late in the frame");
    f("followMode", followMode, "CHASE behind the target, SPECTATOR watching it, or ORBIT round it by mouse");
    f("target", target, "Transform followed");
    f("distance", distance, "Chase: distance behind; spectator: distance past which it closes in, m");
    f("chaseHeight", chaseHeight, "Chase: height above the target, m");
    f("followDamping", followDamping, "How fast the position follows, per second (chase: times 10)");
    f("lookAtDamping", lookAtDamping, "How fast the rotation follows, per second");
    f("freezeKey", freezeKey, "While held, the camera stays put; None: never");
    f("orbitDistance", orbitDistance, "Orbit: distance from the target, m; the mouse wheel changes it");
    f("orbitSpeed", orbitSpeed, "Orbit: mouse speed factors, x for yaw, y for pitch");
    f("orbitDistanceMin", orbitDistanceMin, "Orbit: nearest distance the wheel allows, m");
    f("orbitDistanceMax", orbitDistanceMax, "Orbit: farthest distance the wheel allows, m");
}

}  // namespace Vantrel::Kosmara
