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
        f("leftWheel", leftWheel, "Left wheel of the axle");
        f("rightWheel", rightWheel, "Right wheel of the axle");
        f("motor", motor, "The axle is driven");
        f("steering", steering, "The axle steers");
    }
};
