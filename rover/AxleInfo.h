// One axle of a RoverControler_A: its two wheels and whether it drives and steers.
#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

struct AxleInfo {
    static constexpr const char* kRecordName = "AxleInfo";

    engine::Ref<engine::WheelCollider> leftWheel;
    engine::Ref<engine::WheelCollider> rightWheel;
    bool motor = false;     // the axle is driven
    bool steering = false;  // the axle steers

    void Fields(engine::FieldVisitor& f) {
        f("leftWheel", leftWheel);
        f("rightWheel", rightWheel);
        f("motor", motor);
        f("steering", steering);
    }
};
