// A double door whose two leaves swing on their hinges, in opposite directions, while something is
// inside the door's trigger volume, and swing shut when it leaves.
//
// The door follows the last trigger event without counting: two colliders enter, one leaves, and the
// door closes. Each event restarts the door's sound (the audio source on the door's object, if any).
// Every frame the leaves turn a share of the way (frame time x openSmooth) toward their goal, so a
// change of mind half-way turns them back from wherever they are.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class DoorDoubleRotate : public engine::Behaviour {
    KOSMARA_COMPONENT(DoorDoubleRotate, engine::Behaviour)

    // The hinge axis, in the leaves' local frame.
    enum class Direction : int32_t { X = 0, Y = 1, Z = 2 };

    engine::Ref<engine::Transform> doorL;
    engine::Ref<engine::Transform> doorR;
    // Hinge angles of the open and the closed door, degrees (goals are absolute local rotations).
    float doorOpenAngle = 90;
    float doorCloseAngle = 0;
    // Approach rate, per second.
    float openSmooth = 2;
    Direction directionType = Direction::Y;

    bool isOpening() const { return opening; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;

private:
    void PlaySound();

    bool opening = false;
};

KOSMARA_ENUM(DoorDoubleRotate::Direction, {"X", DoorDoubleRotate::Direction::X},
             {"Y", DoorDoubleRotate::Direction::Y}, {"Z", DoorDoubleRotate::Direction::Z})
