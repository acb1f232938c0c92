// Quaternion: the out-of-line rotations; the sensitive ones are worked in double and rounded once.
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

struct DQuat {
    double x, y, z, w;
};

DQuat Mul(const DQuat& a, const DQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

DQuat ToD(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

Quaternion ToF(const DQuat& q) {
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-300) return Quaternion::identity();
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

DQuat AxisHalf(double angleDeg, double ax, double ay, double az) {
    const double h = angleDeg * kDeg2Rad * 0.5;
    const double s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
}

// Wraps degrees into [0, 360) after rounding to float, so 359.99999999 does not read as 360.
float Wrap360(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d);
    if (f >= 360.0f) f = 0.0f;
    return f;
}

}  // namespace

namespace {

struct SinCos {
    double s, c;
};

// Sine and cosine of half of `deg` degrees. The half angle is brought exactly to within 22.5 degrees of
// a multiple of 45 (fmod and the step are exact in degrees); short series are as good as std::sin and
// std::cos there, and a multiple of 90 gives exact 0 and 1, never -0.
// Inlined into Euler, so the three angles' series run side by side.
[[gnu::always_inline]] inline SinCos HalfSinCos(float deg) {
    double d = deg;
    if (std::fabs(d) >= 720.0) d = std::fmod(d, 720.0);  // infinity becomes NaN, which runs through
    const double h = d * 0.5;
    // The nearest whole number of 45-degree steps, by the 1.5 * 2^52 rounding trick: the sum's low bits
    // hold it in two's complement, with no branch and no undefined conversion for NaN.
    constexpr double kRound = 6755399441055744.0;
    const double rounded = h * (1.0 / 45.0) + kRound;
    const double kd = rounded - kRound;
    const auto k = static_cast<uint32_t>(std::bit_cast<uint64_t>(rounded));
    const double t = (h - kd * 45.0) * kDeg2Rad;
    // Taylor series to t^11 and t^12 (the first term left out is below 1e-15 at 22.5 degrees), summed
    // in Estrin's order: short independent chains instead of one long one.
    const double u = t * t, u2 = u * u, u4 = u2 * u2;
    double sn = t * ((1.0 - u * (1.0 / 6)) + u2 * (1.0 / 120 - u * (1.0 / 5040)) +
                     u4 * (1.0 / 362880 - u * (1.0 / 39916800)));
    double cs = (1.0 - u * 0.5) + u2 * (1.0 / 24 - u * (1.0 / 720)) +
                u4 * ((1.0 / 40320 - u * (1.0 / 3628800)) + u2 * (1.0 / 479001600));
    // An odd number of 45-degree steps: turn by 45 more.
    if (k & 1u) {
        constexpr double r = 0.70710678118654752440;
        const double s45 = (sn + cs) * r, c45 = (cs - sn) * r;
        sn = s45;
        cs = c45;
    }
    // Then by the right angles; 0.0 - v, not -v, so a zero stays +0.
    switch ((k >> 1) & 3u) {
        case 0:
            return {sn, cs};
        case 1:
            return {cs, 0.0 - sn};
        case 2:
            return {0.0 - sn, 0.0 - cs};
        default:
            return {0.0 - cs, sn};
    }
}

}  // namespace

// Ry * Rx * Rz written out for the three axis rotations, in double, rounded once; the result is unit to
// well within a float's step, so it needs no renormalising.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const SinCos ex = HalfSinCos(xDeg), ey = HalfSinCos(yDeg), ez = HalfSinCos(zDeg);
    // Ry * Rx
    const double ax = ey.c * ex.s, ay = ey.s * ex.c, az = 0.0 - ey.s * ex.s, aw = ey.c * ex.c;
    // (Ry * Rx) * Rz; adding 0.0f turns a -0 into +0.
    return {
        static_cast<float>(ax * ez.c + ay * ez.s) + 0.0f, static_cast<float>(ay * ez.c - ax * ez.s) + 0.0f,
        static_cast<float>(aw * ez.s + az * ez.c) + 0.0f, static_cast<float>(aw * ez.c - az * ez.s) + 0.0f};
}

Vector3 Quaternion::EulerAngles() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n < 1e-30) return Vector3::zero();
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix entries of Ry * Rx * Rz: m12 = -sin x, m02 / m22 give y, m10 / m11 give z.
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double sinX = -m12;
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    const double ex = std::atan2(sinX, cosX);
    double ey;
    double ez;
    if (cosX > 1e-5) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: y and z turn about the same axis, so z reads 0 and y takes the whole turn.
        ez = 0.0;
        ey = sinX > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const double ax = axis.x, ay = axis.y, az = axis.z;
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (len < 1e-12) return identity();
    return ToF(AxisHalf(angleDeg, ax / len, ay / len, az / len));
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const double vx = x, vy = y, vz = z, vw = w;
    const double s = std::sqrt(vx * vx + vy * vy + vz * vz);
    if (s < 1e-12) {
        angleDeg = 0.0f;
        axis = Vector3::right();
        return;
    }
    angleDeg = static_cast<float>(2.0 * std::atan2(s, vw) * kRad2Deg);
    axis = Vector3(static_cast<float>(vx / s), static_cast<float>(vy / s), static_cast<float>(vz / s));
}

Quaternion Quaternion::FromAxes(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // Columns of the rotation matrix are the images of x, y, z.
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    DQuat q;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    // Keep w >= 0 so equal bases give equal components.
    if (q.w < 0.0) q = {-q.x, -q.y, -q.z, -q.w};
    return ToF(q);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f * Mathf::Max(1.0f, up.SqrMagnitude())) {
        // Forward along up (or no up): no roll is preferred, take the shortest turn from +z.
        return FromToRotation(Vector3::forward(), f);
    }
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    return FromAxes(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const double la = std::sqrt(double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z);
    const double lb = std::sqrt(double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z);
    if (la < 1e-12 || lb < 1e-12) return identity();
    const double ax = from.x / la, ay = from.y / la, az = from.z / la;
    const double bx = to.x / lb, by = to.y / lb, bz = to.z / lb;
    const double d = ax * bx + ay * by + az * bz;
    if (d < -1.0 + 1e-12) {
        // Opposite: half a turn about any perpendicular; crossing with the axis least aligned keeps it
        // stable.
        double px, py, pz;
        if (std::abs(ax) < 0.9) {
            px = 0.0, py = az, pz = -ay;  // a x (1, 0, 0)
        } else {
            px = -az, py = 0.0, pz = ax;  // a x (0, 1, 0)
        }
        return ToF({px, py, pz, 0.0});
    }
    const double cx = ay * bz - az * by;
    const double cy = az * bx - ax * bz;
    const double cz = ax * by - ay * bx;
    return ToF({cx, cy, cz, 1.0 + d});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of the relative rotation conj(a) * b; atan2 keeps small angles exact and equal inputs at 0.
    const DQuat r = Mul({-double(a.x), -double(a.y), -double(a.z), double(a.w)}, ToD(b));
    const double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(v, std::abs(r.w)) * kRad2Deg);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQuat qa = ToD(a);
    DQuat qb = ToD(b);
    double d = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    if (d < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    double wa;
    double wb;
    if (d > 0.9999995) {
        // Nearly the same rotation: sin(theta) vanishes, a linear blend is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(std::min(d, 1.0));
        const double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return ToF({qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb});
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const DQuat qa = ToD(a);
    DQuat qb = ToD(b);
    if (qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    const double u = 1.0 - t;
    return ToF({qa.x * u + qb.x * t, qa.y * u + qb.y * t, qa.z * u + qb.z * t, qa.w * u + qb.w * t});
}

}  // namespace engine
