// Vector2: a 2D float vector for screen positions, UV coordinates and planar directions.
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

// Does 2D float arithmetic as a plain value type: the static helpers and binary operators return
// new vectors, while Set, Normalize and the compound assignments change the object in place. The
// functions build on each other, so the binary operators wrap the compound ones, Lerp feeds
// LerpUnclamped, and Normalized and Distance go through Magnitude. Whatever needs a square root or
// atan2 is not constexpr; the rest is. This forward declaration lets the conversion from Vector3
// be declared here, because Vector3.h itself includes this header.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z; defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    // These are functions, not constants, since a constexpr static member of type Vector2 could
    // not be initialised while the class is still incomplete.
    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }

    // The reference writes straight through to the component. A bad index throws at run time and
    // fails to compile in a constant expression.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return x;
            case 1:
                return y;
            default:
                throw std::out_of_range("Vector2 index must be 0 or 1");
        }
    }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
    Vector2 Normalized() const {
        const float m = Magnitude();
        // A NaN length fails this comparison as well and gives zero. (3, 4) has length 5 and gives
        // (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = Normalized(); }
    constexpr void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(const Vector2& o) {
        x *= o.x;
        y *= o.y;
        return *this;
    }
    constexpr Vector2& operator/=(const Vector2& o) {
        x /= o.x;
        y /= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // s is taken by value, so v /= v.x divides both components by the original x: (4, 8) becomes
    // (1, 2).
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // The left operand is a copy, so the compound operator can work on it without touching the
    // caller's vector.
    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    friend constexpr Vector2 operator*(Vector2 a, const Vector2& b) { return a *= b; }
    friend constexpr Vector2 operator/(Vector2 a, const Vector2& b) { return a /= b; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    // t outside 0 to 1 extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Counter-clockwise perpendicular.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // normal must have unit length, as its length enters the result squared. (1, -1) against (0,
    // 1) has dot -1 and gives (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Unsigned angle in degrees, 0 when either vector is zero.
    static float Angle(const Vector2& from, const Vector2& to) {
        // Cross and dot both scale with the two lengths, so atan2 needs no normalised input. (1,
        // 0) and (0, 2) give cross 2, dot 0 and thus 90 degrees.
        const float cross = from.x * to.y - from.y * to.x;
        if (from.SqrMagnitude() == 0.0f || to.SqrMagnitude() == 0.0f) return 0.0f;
        return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sq = v.SqrMagnitude();
        // Reached only when sq is above a square, so the root is never zero. (3, 4) limited to 2
        // is scaled by 2 / 5 to (1.2, 1.6).
        if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
        return v;
    }
    // A negative maxDistanceDelta moves away from target.
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
        const Vector2 d = target - current;
        const float sq = d.SqrMagnitude();
        // Squaring loses the sign, so the check for a non-negative step keeps a step of -10 at
        // distance 5 from snapping to target. The zero test guards the division below.
        if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + d * (maxDistanceDelta / std::sqrt(sq));
    }
};

}  // namespace engine
