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
        f("spring", spring);
        f("damper", damper);
        f("targetPosition", targetPosition);
    }
    friend bool operator==(const JointSpring&, const JointSpring&) = default;
};

}  // namespace engine
