// MathExpect: tolerance checks shared by the math tests, printing both values on failure.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/Math.h"

namespace engine {

// Gives the math tests readable failure output and tolerance checks. The stream operators sit in
// the same namespace as the math types, so GoogleTest finds them by argument-dependent lookup and
// prints components when an expectation fails. The checks return an AssertionResult for use inside
// EXPECT_TRUE, which lets a test stream its own context after the message built here. All of it is
// inline, so several test files can include the header without duplicate definitions.
inline std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // The casts make each channel print as a number; a character-sized integer would otherwise
    // stream as a character.
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

inline testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    // The tolerance applies to each axis separately and is inclusive, so it is not a limit on
    // distance. A NaN component fails, because its comparison is false.
    if (Mathf::Abs(actual.x - expected.x) <= tol && Mathf::Abs(actual.y - expected.y) <= tol &&
        Mathf::Abs(actual.z - expected.z) <= tol) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

inline testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-5f) {
    if (Mathf::Abs(actual.x - expected.x) <= tol && Mathf::Abs(actual.y - expected.y) <= tol) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

// Same rotation (q and -q are equal) within tolDeg degrees.
inline testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                             float tolDeg = 1e-3f) {
    const float angle = Quaternion::Angle(actual, expected);
    // A NaN angle compares false here and falls through to the failure.
    if (angle <= tolDeg) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " differs from " << expected << " by " << angle << " degrees";
}

// Angles equal modulo 360 within tolDeg.
inline testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected,
                                           float tolDeg = 1e-3f) {
    for (int i = 0; i < 3; ++i) {
        // DeltaAngle wraps the difference first, so 359.9995 against 0 counts as 0.0005 and passes
        // the default tolerance.
        if (Mathf::Abs(Mathf::DeltaAngle(actual[i], expected[i])) > tolDeg) {
            return testing::AssertionFailure() << "angles " << actual << " differ from " << expected;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace engine
