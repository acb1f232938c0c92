// A laser bolt of the space scenery: flies straight ahead at a fixed speed, tests the stretch it covers
// each frame with a ray, and on a hit makes an impact effect, now and then blows up what it hit, and
// removes itself. Hits on its shooter (firedBy) or on a trigger volume do nothing.
//
// The ray is a plain nearest-hit cast: when the nearest thing on the stretch is the shooter or a trigger,
// nothing happens that frame, even if something solid lies behind it.
#pragma once
#include "engine/Engine.h"

namespace Vantrel::Kosmara {

class LaserShot : public engine::Behaviour {
    KOSMARA_COMPONENT(LaserShot, engine::Behaviour)

    // Seconds until the shot removes itself if it hits nothing.
    float life = 2;
    // World units per second.
    float velocity = 1000;
    engine::Ref<engine::Transform> impactEffect;     // template, made at every accepted hit point
    engine::Ref<engine::Transform> explosionEffect;  // template, made where a hit object is blown up

    // The shooter; the firing component sets it right after making the shot.
    engine::Transform* firedBy() const { return _firedBy.get(); }
    void SetFiredBy(engine::Transform* shooter) { _firedBy = shooter; }

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::Transform> _firedBy;
    engine::Vector3 _velocity{0, 0, 0};  // only its length is used
    engine::Vector3 _newPos{0, 0, 0};
    engine::Vector3 _oldPos{0, 0, 0};
};

}  // namespace Vantrel::Kosmara
