// A double door whose two leaves slide apart, in opposite directions, while something is inside the
// door's trigger volume, and slide shut when it leaves.
//
// Trigger events work as for DoorDoubleRotate (the last event decides; each restarts the sound). The
// opening fraction `point` eases toward 1 or 0 by frame time x speed every frame; each leaf stands
// point x openDistance from its closed local position, recorded on the first frame.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class DoorDoubleSlide : public engine::Behaviour {
    KOSMARA_COMPONENT(DoorDoubleSlide, engine::Behaviour)

    // The left leaf slides along +x, +y or -z of the leaves' parent; the right leaf the opposite way.
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };

    engine::Ref<engine::Transform> doorL;
    engine::Ref<engine::Transform> doorR;
    Direction directionType = Direction::Y;
    // Approach rate, per second.
    float speed = 2;
    // How far each leaf moves when fully open, in the parent's local units.
    float openDistance = 2;

    // Opening fraction: 0 closed, 1 open.
    float openFraction() const { return point; }
    bool isOpening() const { return opening; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;

private:
    void PlaySound();

    engine::Vector3 initialDoorL;
    engine::Vector3 initialDoorR;
    engine::Vector3 doorDirection;
    float point = 0;
    bool opening = false;
};

KOSMARA_ENUM(DoorDoubleSlide::Direction, {"X", DoorDoubleSlide::Direction::X},
             {"Y", DoorDoubleSlide::Direction::Y}, {"Z", DoorDoubleSlide::Direction::Z})
