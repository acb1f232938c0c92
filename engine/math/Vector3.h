// Vector3: a 3D float vector in the left-handed engine space (x right, y up, z forward).
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Does 3D float arithmetic as a plain value type and supplies the geometric helpers that colliders
// and bodies rely on. Small functions feed larger ones: Dot and Cross carry the projections and
// angles, ClampMagnitude limits the spring in SmoothDamp, and the clamped interpolations hand over
// to their unclamped forms. SmoothDamp and SlerpUnclamped are only declared here, with their
// bodies in Vector3.cpp. The conversion from Vector4 is declared against this forward declaration
// and defined in Vector4.h, so code that uses it must include that header.
struct Vector4;

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a braced pair such as {1, 2} converts to (1, 2, 0) wherever a Vector3 is
    // expected.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // z = 0.
    explicit constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops w; defined in Vector4.h.
    explicit constexpr Vector3(const Vector4& v);

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    // Suits the start value of a running Min, since any finite component replaces it;
    // negativeInfinity does the same for Max.
    static constexpr Vector3 positiveInfinity() {
        return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
    }
    static constexpr Vector3 negativeInfinity() {
        return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    }

    // There is no array behind the index: each case names its member, so the code does not depend
    // on the memory layout of x, y and z.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            default:
                throw std::out_of_range("Vector3 index must be 0, 1 or 2");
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
            default:
                throw std::out_of_range("Vector3 index must be 0, 1 or 2");
        }
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = Normalized(); }
    constexpr void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(const Vector3& o) {
        x *= o.x;
        y *= o.y;
        z *= o.z;
        return *this;
    }
    constexpr Vector3& operator/=(const Vector3& o) {
        x /= o.x;
        y /= o.y;
        z /= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // s is a copy, so dividing a vector by one of its own components uses the original value for
    // all three axes.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 a, const Vector3& b) { return a *= b; }
    friend constexpr Vector3 operator/(Vector3 a, const Vector3& b) { return a /= b; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
    // Exact comparison without tolerance. ColliderGeometry compares centre and size through it, so
    // even a change in the last bit counts as a different shape, and a NaN component never
    // matches, not even itself.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Cross(right, up) == forward; in the left-handed space this follows the left-hand rule.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Swapping a and b negates the result. Parallel vectors give zero, which is why
        // SlerpUnclamped has to pick another axis for opposite directions.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Flips the part of direction along normal and keeps the rest. normal must be unit length: (1,
    // -1, 0) against (0, 1, 0) gives (1, 1, 0), but against (0, 2, 0) it would give (1, 7, 0).
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Component of v along onNormal (which need not be unit); zero for a zero normal.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        // Dividing by the squared length makes up for a normal of any length without a square
        // root. (3, 4, 0) onto (2, 0, 0) has dot 6 and sq 4, so 1.5 times the normal gives (3, 0,
        // 0).
        const float sq = Dot(onNormal, onNormal);
        // The limit applies to the squared length, so it catches normals shorter than about 3.2e-8
        // before the division.
        if (sq < 1e-15f) return zero();
        return onNormal * (Dot(v, onNormal) / sq);
    }
    // What remains after the part along the normal is removed. The normal need not be unit, and a
    // zero normal returns v unchanged because Project then gives zero.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        return v - Project(v, planeNormal);
    }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) return 0.0f;
        // atan2 of |cross| and dot stays accurate near 0 and 180 degrees, unlike acos.
        return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Angle from -> to, positive when the rotation from -> to turns clockwise seen along +axis
    // (the sense of a positive rotation about axis).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // axis only chooses the sign; the size is the full angle between the vectors, not one
        // measured in the plane across axis. About up, forward to right has cross (0, 1, 0) and
        // gives 90, while right to forward gives -90.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        const float sq = v.SqrMagnitude();
        // SmoothDamp passes maxSpeed * smoothTime as the limit. An infinite limit fails the
        // comparison and leaves v as it is.
        if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
        return v;
    }
    // A negative maxDistanceDelta moves away from target.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        const Vector3 d = target - current;
        const float sq = d.SqrMagnitude();
        // Returning target itself makes arrival exact, so a caller can test for it with ==.
        // Without the sign check, a large negative step would pass the squared comparison and land
        // on target.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d * (maxDistanceDelta / std::sqrt(sq));
    }
    // Per-axis critically damped spring; see Mathf::SmoothDamp. maxSpeed limits the whole vector's speed.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    // Turns the direction of a toward b and moves its length linearly; t clamped.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // t outside 0 to 1 keeps turning past a or b and extrapolates the length. Halfway from (1, 0,
    // 0) to (0, 3, 0) the direction has turned 45 degrees and the length is 2, giving about (1.41,
    // 1.41, 0). When either input is shorter than 1e-5, or the directions nearly coincide, it uses
    // LerpUnclamped, as no stable rotation axis exists.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
};

// Defined here because it reads the members of a complete Vector3. Code that converts to Vector2
// must therefore include this header; constexpr makes the definition inline, so several sources
// may include it.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

}  // namespace engine
