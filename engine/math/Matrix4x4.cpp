// Matrix4x4: inverse, TRS composition and projection.
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// Cofactor expansion in double; returns the determinant and the adjugate (column-major).
double Adjugate(const float* a, double* inv) {
    // The float entries are widened first, so the triple products and their cancelling sums below
    // run in double, which keeps small determinants meaningful.
    double s[16];
    for (int i = 0; i < 16; ++i)
        s[i] = a[i];
    // Cofactors are stored already transposed: inv[0], inv[4], inv[8] and inv[12] form row 0 of
    // the adjugate and come from the minors of input column 0. Dividing by the determinant is then
    // all that Inverse has left to do.
    inv[0] = s[5] * s[10] * s[15] - s[5] * s[11] * s[14] - s[9] * s[6] * s[15] + s[9] * s[7] * s[14] +
             s[13] * s[6] * s[11] - s[13] * s[7] * s[10];
    inv[4] = -s[4] * s[10] * s[15] + s[4] * s[11] * s[14] + s[8] * s[6] * s[15] - s[8] * s[7] * s[14] -
             s[12] * s[6] * s[11] + s[12] * s[7] * s[10];
    inv[8] = s[4] * s[9] * s[15] - s[4] * s[11] * s[13] - s[8] * s[5] * s[15] + s[8] * s[7] * s[13] +
             s[12] * s[5] * s[11] - s[12] * s[7] * s[9];
    inv[12] = -s[4] * s[9] * s[14] + s[4] * s[10] * s[13] + s[8] * s[5] * s[14] - s[8] * s[6] * s[13] -
              s[12] * s[5] * s[10] + s[12] * s[6] * s[9];
    inv[1] = -s[1] * s[10] * s[15] + s[1] * s[11] * s[14] + s[9] * s[2] * s[15] - s[9] * s[3] * s[14] -
             s[13] * s[2] * s[11] + s[13] * s[3] * s[10];
    inv[5] = s[0] * s[10] * s[15] - s[0] * s[11] * s[14] - s[8] * s[2] * s[15] + s[8] * s[3] * s[14] +
             s[12] * s[2] * s[11] - s[12] * s[3] * s[10];
    inv[9] = -s[0] * s[9] * s[15] + s[0] * s[11] * s[13] + s[8] * s[1] * s[15] - s[8] * s[3] * s[13] -
             s[12] * s[1] * s[11] + s[12] * s[3] * s[9];
    inv[13] = s[0] * s[9] * s[14] - s[0] * s[10] * s[13] - s[8] * s[1] * s[14] + s[8] * s[2] * s[13] +
              s[12] * s[1] * s[10] - s[12] * s[2] * s[9];
    inv[2] = s[1] * s[6] * s[15] - s[1] * s[7] * s[14] - s[5] * s[2] * s[15] + s[5] * s[3] * s[14] +
             s[13] * s[2] * s[7] - s[13] * s[3] * s[6];
    inv[6] = -s[0] * s[6] * s[15] + s[0] * s[7] * s[14] + s[4] * s[2] * s[15] - s[4] * s[3] * s[14] -
             s[12] * s[2] * s[7] + s[12] * s[3] * s[6];
    inv[10] = s[0] * s[5] * s[15] - s[0] * s[7] * s[13] - s[4] * s[1] * s[15] + s[4] * s[3] * s[13] +
              s[12] * s[1] * s[7] - s[12] * s[3] * s[5];
    inv[14] = -s[0] * s[5] * s[14] + s[0] * s[6] * s[13] + s[4] * s[1] * s[14] - s[4] * s[2] * s[13] -
              s[12] * s[1] * s[6] + s[12] * s[2] * s[5];
    inv[3] = -s[1] * s[6] * s[11] + s[1] * s[7] * s[10] + s[5] * s[2] * s[11] - s[5] * s[3] * s[10] -
             s[9] * s[2] * s[7] + s[9] * s[3] * s[6];
    inv[7] = s[0] * s[6] * s[11] - s[0] * s[7] * s[10] - s[4] * s[2] * s[11] + s[4] * s[3] * s[10] +
             s[8] * s[2] * s[7] - s[8] * s[3] * s[6];
    inv[11] = -s[0] * s[5] * s[11] + s[0] * s[7] * s[9] + s[4] * s[1] * s[11] - s[4] * s[3] * s[9] -
              s[8] * s[1] * s[7] + s[8] * s[3] * s[5];
    inv[15] = s[0] * s[5] * s[10] - s[0] * s[6] * s[9] - s[4] * s[1] * s[10] + s[4] * s[2] * s[9] +
              s[8] * s[1] * s[6] - s[8] * s[2] * s[5];
    // Expansion along input column 0, reusing the four cofactors in row 0 of the adjugate, so the
    // determinant costs just four more products.
    return s[0] * inv[0] + s[1] * inv[4] + s[2] * inv[8] + s[3] * inv[12];
}

}  // namespace

float Matrix4x4::Determinant() const {
    // Scratch space that Adjugate must fill; only its return value is used here.
    double inv[16];
    return static_cast<float>(Adjugate(m, inv));
}

Matrix4x4 Matrix4x4::Inverse() const {
    double inv[16];
    const double det = Adjugate(m, inv);
    // The test is for exact zero, not a tolerance, because small scales are still invertible: a
    // uniform scale of 0.001 has a determinant near 1e-9. The isfinite check sends NaN or infinite
    // determinants to the zero matrix too.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = static_cast<float>(inv[i] / det);
    return out;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The products below describe a pure rotation only for a unit quaternion; a length of 2 would
    // make them four times too large.
    const Quaternion q = rotation.Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 out;
    // Each scale factor multiplies a whole column, so scaling happens along the object's own axes
    // before rotation. For 90 degrees about z, zz and wz are both 0.5; with scale.x = 2, column 0
    // becomes about (0, 2, 0).
    out.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    out.m[1] = 2.0f * (xy + wz) * scale.x;
    out.m[2] = 2.0f * (xz - wy) * scale.x;
    out.m[4] = 2.0f * (xy - wz) * scale.y;
    out.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    out.m[6] = 2.0f * (yz + wx) * scale.y;
    out.m[8] = 2.0f * (xz + wy) * scale.z;
    out.m[9] = 2.0f * (yz - wx) * scale.z;
    out.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    out.m[12] = position.x;
    out.m[13] = position.y;
    out.m[14] = position.z;
    // m[3], m[7] and m[11] keep their default 0, giving the bottom row (0, 0, 0, 1) that
    // MultiplyPoint3x4 takes for granted.
    out.m[15] = 1.0f;
    return out;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // Cotangent of the half angle: 90 degrees gives f = 1. The aspect divides x alone, so widening
    // the view leaves the vertical extent unchanged.
    const float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 out;
    out(0, 0) = f / aspect;
    out(1, 1) = f;
    // With near 1 and far 3 these two entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1. zNear and zFar must differ, or the division is by zero.
    out(2, 2) = (zFar + zNear) / (zFar - zNear);
    out(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view z into clip w; out(3, 3) must stay 0 for that to hold.
    out(3, 2) = 1.0f;
    return out;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // When from equals to, the forward vector is zero and LookRotation yields identity, leaving a
    // plain translation. The result places an object; a world-to-view matrix is its Inverse().
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::LossyScale() const {
    // Lengths drop the sign, so a scale of (-2, 1, 1) reads back as (2, 1, 1).
    return {Vector3(m[0], m[1], m[2]).Magnitude(), Vector3(m[4], m[5], m[6]).Magnitude(),
            Vector3(m[8], m[9], m[10]).Magnitude()};
}

Quaternion Matrix4x4::GetRotation() const {
    const Vector3 r = Vector3(m[0], m[1], m[2]).Normalized();
    const Vector3 u = Vector3(m[4], m[5], m[6]).Normalized();
    const Vector3 f = Vector3(m[8], m[9], m[10]).Normalized();
    // An axis scaled to zero has no direction left, and FromAxes needs three unit axes.
    if (r == Vector3::zero() || u == Vector3::zero() || f == Vector3::zero()) return Quaternion::identity();
    return Quaternion::FromAxes(r, u, f);
}

}  // namespace engine
