// Vector3: the out-of-line parts (spring damping and spherical interpolation).
#include "engine/math/Vector3.h"

namespace engine {

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 goal = target;
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never pass the goal: land on it and keep the velocity consistent.
    if (Dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lenA = a.Magnitude();
    const float lenB = b.Magnitude();
    if (lenA < 1e-5f || lenB < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 na = a / lenA;
    const Vector3 nb = b / lenB;
    const float angle = std::atan2(Cross(na, nb).Magnitude(), Dot(na, nb));
    if (angle < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 axis = Cross(na, nb);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis is a shortest path.
        axis = Cross(na, Mathf::Abs(na.x) < 0.9f ? right() : up());
    }
    axis.Normalize();
    const float turn = angle * t;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // Rodrigues rotation of na about axis (which is perpendicular to na).
    const Vector3 dir = na * c + Cross(axis, na) * s;
    return dir * Mathf::LerpUnclamped(lenA, lenB, t);
}

}  // namespace engine
