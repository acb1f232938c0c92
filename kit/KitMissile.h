// A homing kit projectile: a KitBullet that turns toward the nearest target within a cone ahead.
//
// A target is an active object carrying one of TargetTags, not part of the owner's hierarchy, within
// SeekRange and within SeekAngle degrees of the missile's nose. The missile keeps its target while it
// stays inside that cone and range, and otherwise looks for a new one (at most every SeekInterval
// seconds, so a crowded scene costs little). It turns toward the target by up to TurnSpeed degrees per
// second and never overshoots; without a target it flies straight.
#pragma once

#include "engine/core/Fields.h"
#include "kit/KitBullet.h"

class KitMissile : public KitBullet {
    KOSMARA_COMPONENT(KitMissile, KitBullet)

    float TurnSpeed = 90;    // degrees per second
    float SeekAngle = 30;    // half-angle of the cone, degrees
    float SeekRange = 2000;  // world units
    float SeekInterval = 0.2f;
    engine::Ref<engine::SceneObject> Target;  // current target; may be preset

    void Fields(engine::FieldVisitor& f) override;

protected:
    void Steer(float dt) override;

private:
    bool InCone(const engine::SceneObject& candidate, float& distance) const;
    engine::SceneObject* FindTarget() const;

    float nextSeek_ = 0;  // time left before the next search
};
