// How much grip a tyre has against how far it slips, along one direction (forward or sideways).
//
// The grip is a friction coefficient (times the wheel's load): up to the extremum slip the tyre holds
// with up to extremumValue; beyond it the grip falls linearly to asymptoteValue at asymptoteSlip and
// stays there. Everything is scaled by stiffness (0 is ice).
#pragma once
#include <cmath>

#include "engine/core/Fields.h"

namespace engine {

struct WheelFrictionCurve {
    static constexpr const char* kRecordName = "WheelFrictionCurve";

    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // The friction coefficient at `slip` (either sign).
    float Evaluate(float slip) const {
        const float s = std::fabs(slip);
        float value = extremumValue;
        if (s >= asymptoteSlip) {
            value = asymptoteValue;
        } else if (s > extremumSlip) {
            const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
            value = extremumValue + (asymptoteValue - extremumValue) * t;
        }
        return value > 0 && stiffness > 0 ? value * stiffness : 0.0f;
    }

    void Fields(FieldVisitor& f) {
        f("extremumSlip", extremumSlip, "Slip at which the grip peaks");
        f("extremumValue", extremumValue, "Grip at the peak (extremumSlip)");
        f("asymptoteSlip", asymptoteSlip, "Slip from which the grip stays at asymptoteValue");
        f("asymptoteValue", asymptoteValue, "Grip of a sliding tyre (from asymptoteSlip on)");
        f("stiffness", stiffness, "Multiplies the whole curve; 0 or less: no grip");
    }
};

}  // namespace engine
