// Quaternion: a rotation in the left-handed engine space; angles in degrees, a positive x rotation
// pitches forward (+z) down toward -y.
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // A default quaternion is the identity, so an unset rotation rotates nothing.
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Quaternion index must be 0 to 3");
        }
    }
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
            default:
                throw std::out_of_range("Quaternion index must be 0 to 3");
        }
    }

    // a * b applies b first, then a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
    // Rotates v (q is taken as unit length).
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Exact component compare; use ApproxEqual or Angle for "same rotation".
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Rotates about z first, then x, then y: Ry * Rx * Rz, angles in degrees.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Angles that Euler() turns back into this rotation, each in [0, 360); x comes from [-90, 90].
    // At x = +-90 (gimbal lock) z reads 0 and y carries the combined turn.
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& euler) { *this = Euler(euler); }

    // Rotation of angleDeg about axis (positive turns y toward z about x, z toward x about y,
    // x toward y about z). A zero axis gives identity.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Angle in [0, 360] degrees and unit axis; identity reads as 0 about +x.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // +z along forward, +y as close to up as possible. Zero forward gives identity; a forward parallel to
    // up (or a zero up) gives the shortest turn from +z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation turning from's direction to to's; opposite vectors turn 180 degrees about a
    // perpendicular axis; a zero vector gives identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // Rotation whose local x, y, z axes land on right, up, forward (an orthonormal left-handed basis).
    static Quaternion FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward);

    constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }
    static constexpr Quaternion Inverse(const Quaternion& q) {
        const float n = Dot(q, q);
        if (n < 1e-30f) return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // Degrees between two rotations in [0, 180]; 0 for equal or sign-flipped quaternions.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Turns from toward to by at most maxDegrees, landing exactly on to; a negative value turns away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Normalised linear blend along the shorter arc.
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    // Unit quaternion; a near-zero one gives identity.
    Quaternion Normalized() const {
        const float m = Magnitude();
        if (m < 1e-10f) return identity();
        return {x / m, y / m, z / m, w / m};
    }
    void Normalize() { *this = Normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.Normalized(); }

    // Same rotation within toleranceDeg degrees (q and -q count as equal).
    static bool ApproxEqual(const Quaternion& a, const Quaternion& b, float toleranceDeg = 1e-3f) {
        return Angle(a, b) <= toleranceDeg;
    }
    bool ApproxEqual(const Quaternion& other, float toleranceDeg = 1e-3f) const {
        return ApproxEqual(*this, other, toleranceDeg);
    }
};

}  // namespace engine
