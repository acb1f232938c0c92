// Tests for Matrix4x4: layout, TRS composition, inverse, projection and decomposition.
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Checks matrix construction and algebra by comparing results with values built another way, from
// quaternion and vector operations or by hand. The poses in kPoses run through the composition,
// inverse and decomposition tests, so one TRS matrix is checked forward, undone and taken apart
// again. NearIdentity supports the inverse checks: it compares all sixteen elements with the
// identity and names the first that is out of tolerance.
testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-5f) {
    const Matrix4x4 id = Matrix4x4::identity();
    for (int i = 0; i < 16; ++i) {
        if (Mathf::Abs(m[i] - id[i]) > tol)
            return testing::AssertionFailure() << "element " << i << " is " << m[i];
    }
    return testing::AssertionSuccess();
}

struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The poses go from identity to combined rotation with uneven scale and large offsets. Every scale
// component is positive: a zero would make the matrix singular, and a negative one could not be
// told apart from a rotation when decomposing.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 60}, {2, 3, 0.5f}},
    {{100, -200, 300}, {-80, 170, 10}, {0.1f, 4, 1}},
};

TEST(Matrix4x4Test, IsColumnMajorWithTranslationInTheLastColumn) {
    const Matrix4x4 t = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::identity(), Vector3::one());
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(1, 3), 2.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    // The flat index is column * 4 + row, so the translation in column 3 starts at 12 and its z is
    // at 14.
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t[14], 3.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
    // The cast to void discards the value, as only the exception matters. Valid rows end at 3 and
    // flat indices at 15.
    EXPECT_THROW((void)t(4, 0), std::out_of_range);
    EXPECT_THROW((void)t[16], std::out_of_range);
    Matrix4x4 m;
    m.SetColumn(1, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m(2, 1), 7.0f);
    // Row 3 overwrites the 8 that SetColumn had put at (3, 1) with 2.
    m.SetRow(3, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m(3, 1), 2.0f);
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 p(0.5f, -1, 2);
    for (const auto& pose : kPoses) {
        const Quaternion q = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        // The expected point comes from quaternion and vector operations alone, so it does not
        // depend on the matrix code under test.
        const Vector3 expected = pose.position + q * Vector3::Scale(pose.scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f)) << pose.euler;
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f)) << pose.euler;
        // A direction is scaled and rotated but not translated, hence no pose.position.
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(pose.scale, p), 1e-4f)) << pose.euler;
    }
    // Hand-computed: yaw 90 sends forward to right, then move by (1, 2, 3).
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), Vector3(2, 2, 2));
    // Forward scales to (0, 0, 2), turns to (2, 0, 0), and the offset makes it (3, 2, 3).
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward()), Vector3(3, 2, 3)));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3(2, 0, 0)));
}

TEST(Matrix4x4Test, InverseRoundTripsTrs) {
    const Vector3 p(3, -7, 0.25f);
    for (const auto& pose : kPoses) {
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, Quaternion::Euler(pose.euler), pose.scale);
        const Matrix4x4 inv = m.Inverse();
        // Both orders are checked, so the result must serve as a left and a right inverse.
        EXPECT_TRUE(NearIdentity(m * inv, 1e-4f)) << pose.euler;
        EXPECT_TRUE(NearIdentity(inv * m, 1e-4f)) << pose.euler;
        // The looser tolerance allows for float rounding when offsets as large as 300 are added
        // and then removed.
        EXPECT_TRUE(Near(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f)) << pose.euler;
    }
    // A zero scale on y makes the determinant 0, and a matrix without an inverse yields the zero
    // matrix.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).Inverse(), Matrix4x4::zero());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).Determinant(), 24.0f);
}

TEST(Matrix4x4Test, ProductComposesRightToLeft) {
    const Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 0, 5), Quaternion::Euler(45, 0, 0), Vector3(2, 1, 1));
    const Vector3 p(1, 2, 3);
    // The product applies b first, then a, matching the nested calls.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    EXPECT_EQ(Matrix4x4::identity() * a, a);
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(4, 5, 6)).Transpose();
    // Transposing moves the x offset from (0, 3) to (3, 0).
    EXPECT_EQ(t(3, 0), 4.0f);
    EXPECT_EQ(t(0, 3), 0.0f);
    EXPECT_EQ(t.Transpose(), Matrix4x4::Translate(Vector3(4, 5, 6)));
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToClipCube) {
    const float fov = 60.0f;
    const float aspect = 16.0f / 9.0f;
    const Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, 0.3f, 1000.0f);
    // Depth maps to -1 at the near plane and +1 at the far plane, after MultiplyPoint has divided
    // by w.
    EXPECT_TRUE(Near(proj.MultiplyPoint(Vector3(0, 0, 0.3f)), Vector3(0, 0, -1), 1e-4f));
    EXPECT_TRUE(Near(proj.MultiplyPoint(Vector3(0, 0, 1000)), Vector3(0, 0, 1), 1e-4f));
    // The top-right edge of the frustum at depth 10 lands on x = y = 1; +z is in front (left-handed).
    const float halfHeight = 10.0f * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    const Vector3 corner = proj.MultiplyPoint(Vector3(halfHeight * aspect, halfHeight, 10));
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    // The clip-space w carries the view depth, which is the divisor that creates perspective.
    EXPECT_EQ((proj * Vector4(0, 0, 10, 1)).w, 10.0f);
}

TEST(Matrix4x4Test, DecomposesRotationAndScale) {
    for (const auto& pose : kPoses) {
        const Quaternion q = Quaternion::Euler(pose.euler);
        const Matrix4x4 m = Matrix4x4::TRS(pose.position, q, pose.scale);
        // Compared as rotations, because the quaternion read back may have the opposite sign.
        EXPECT_TRUE(SameRotation(m.GetRotation(), q, 1e-2f)) << pose.euler;
        EXPECT_TRUE(Near(m.LossyScale(), pose.scale, 1e-4f)) << pose.euler;
    }
    // The eye looks along +z, so forward is unchanged. The matrix places an object at the eye,
    // with position (1, 1, 1); a view matrix would hold the inverse offset.
    const Matrix4x4 look = Matrix4x4::LookAt(Vector3(1, 1, 1), Vector3(1, 1, 5));
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward()), Vector3::forward()));
    EXPECT_EQ(look.GetPosition(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace engine
