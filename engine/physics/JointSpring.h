// A spring record: stiffness, damper and the rest position it pulls toward (a wheel's suspension).
#pragma once
#include "engine/core/Fields.h"

namespace engine {

struct JointSpring {
    static constexpr const char* kRecordName = "JointSpring";

    float spring = 0;  // newtons per unit of travel
    float damper = 0;  // newtons per unit of travel per second
    // Where the spring rests, as a fraction of its travel: for a wheel, 0 hangs fully extended and 1
    // sits fully compressed.
    float targetPosition = 0;

    void Fields(FieldVisitor& f) {
        f("spring", spring, "Spring force, newtons per metre of travel");
        f("damper", damper, "Damping force, newtons per metre per second of travel");
        f("targetPosition", targetPosition,
          "Rest point as a fraction of the travel: 0 fully extended, 1 fully compressed");
    }
    friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

}  // namespace engine
