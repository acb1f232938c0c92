// Matrix4x4: a column-major 4x4 float matrix for object-to-world transforms and camera projection.
#pragma once

#include <stdexcept>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    // m[column * 4 + row]; a point p maps to M * (p, 1), so the translation sits in column 3.
    float m[16] = {0.0f};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    constexpr float& operator()(int row, int column) { return m[Index(row, column)]; }
    constexpr float operator()(int row, int column) const { return m[Index(row, column)]; }
    // Column-major flat index 0..15.
    constexpr float& operator[](int index) { return m[Checked(index)]; }
    constexpr float operator[](int index) const { return m[Checked(index)]; }

    constexpr Vector4 GetColumn(int c) const {
        return {m[Index(0, c)], m[Index(1, c)], m[Index(2, c)], m[Index(3, c)]};
    }
    constexpr Vector4 GetRow(int r) const {
        return {m[Index(r, 0)], m[Index(r, 1)], m[Index(r, 2)], m[Index(r, 3)]};
    }
    constexpr void SetColumn(int c, const Vector4& v) {
        for (int r = 0; r < 4; ++r)
            m[Index(r, c)] = v[r];
    }
    constexpr void SetRow(int r, const Vector4& v) {
        for (int c = 0; c < 4; ++c)
            m[Index(r, c)] = v[c];
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 out;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += a.m[k * 4 + r] * b.m[c * 4 + k];
                out.m[c * 4 + r] = sum;
            }
        }
        return out;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        Vector4 out;
        for (int r = 0; r < 4; ++r) {
            out[r] = a.m[r] * v.x + a.m[4 + r] * v.y + a.m[8 + r] * v.z + a.m[12 + r] * v.w;
        }
        return out;
    }
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i) {
            if (a.m[i] != b.m[i]) return false;
        }
        return true;
    }

    // Full projective transform of a point, divided by w (w == 0 leaves the undivided result).
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        const Vector4 h = *this * Vector4(p, 1.0f);
        if (h.w == 0.0f) return {h.x, h.y, h.z};
        return {h.x / h.w, h.y / h.w, h.z / h.w};
    }
    // Affine transform of a point: ignores the bottom row (fast path for TRS matrices).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Direction transform: the 3x3 part only, no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 out;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c)
                out.m[Index(c, r)] = m[Index(r, c)];
        }
        return out;
    }
    float Determinant() const;
    // General inverse; a singular matrix gives the zero matrix.
    Matrix4x4 Inverse() const;

    // Translation, then rotation, then scale applied to a point last-to-first: T * R * S.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 Scale(const Vector3& s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }

    // Left-handed perspective projection: the camera looks along +z in view space, +y up, +x right.
    // Clip convention: clip w = view z; after the divide x and y lie in [-1, 1] inside the frustum and
    // depth goes from -1 at near to +1 at far (OpenGL-style range). fovDeg is the vertical field of view.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Object-to-world matrix of an object at from facing to (+z toward to, +y toward up); unit scale.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::up());

    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation part of a TRS matrix (scale divided out); identity for a degenerate matrix.
    Quaternion GetRotation() const;
    // Length of each basis column: the scale of a TRS matrix without shear, always positive.
    Vector3 LossyScale() const;

private:
    static constexpr int Index(int row, int column) {
        if (row < 0 || row > 3 || column < 0 || column > 3) {
            throw std::out_of_range("Matrix4x4 row and column must be 0 to 3");
        }
        return column * 4 + row;
    }
    static constexpr int Checked(int index) {
        if (index < 0 || index > 15) throw std::out_of_range("Matrix4x4 index must be 0 to 15");
        return index;
    }
};

}  // namespace engine
