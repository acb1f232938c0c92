// The world pose cache: after any sequence of local writes and re-parenting, with reads in between or
// not, every cached pose and local-to-world matrix has exactly the bits of a fresh walk up the chain.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;

namespace {

class TransformCacheTest : public kosmara::testing::TestWorld {};

// The uncached walk: what position(), rotation() and lossyScale() computed before the cache.
Vector3 WalkPosition(const Transform& t) {
    return t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}
Quaternion WalkRotation(const Transform& t) {
    return t.parent() ? WalkRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
Vector3 WalkScale(const Transform& t) {
    return t.parent() ? Vector3::Scale(WalkScale(*t.parent()), t.localScale()) : t.localScale();
}
// What the viewer multiplied out every frame before the cache.
Matrix4x4 WalkMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WalkMatrix(*t.parent()) * local : local;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectFresh(const Transform& t, const char* when) {
    EXPECT_TRUE(SameBits(t.position(), WalkPosition(t))) << t.object().name() << " position " << when;
    EXPECT_TRUE(SameBits(t.rotation(), WalkRotation(t))) << t.object().name() << " rotation " << when;
    EXPECT_TRUE(SameBits(t.lossyScale(), WalkScale(t))) << t.object().name() << " scale " << when;
    EXPECT_TRUE(SameBits(t.localToWorldMatrix(), WalkMatrix(t))) << t.object().name() << " matrix " << when;
}

TEST_F(TransformCacheTest, CachedPosesMatchAFreshWalkAfterEveryWrite) {
    // Two chains of four, so re-parenting moves parts between them.
    std::vector<Transform*> parts;
    for (int chain = 0; chain < 2; ++chain) {
        SceneObject* at = nullptr;
        for (int d = 0; d < 4; ++d) {
            at = &Make(std::string(1, static_cast<char>('A' + chain * 4 + d)), at);
            parts.push_back(&at->transform());
        }
    }
    std::mt19937 rng(12345);
    auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
    auto value = [&rng] { return static_cast<float>(static_cast<int>(rng() % 2001) - 1000) / 100.0f; };
    for (int step = 0; step < 2000; ++step) {
        Transform& t = *parts[pick(parts.size())];
        switch (pick(8)) {
            case 0:
                t.SetLocalPosition({value(), value(), value()});
                break;
            case 1:
                t.SetLocalRotation(Quaternion::Euler(value() * 30, value() * 30, value() * 30));
                break;
            case 2:
                t.SetLocalScale({1 + value() / 20, 1 + value() / 40, 1});
                break;
            case 3:
                t.SetPosition({value(), value(), value()});
                break;
            case 4:
                t.Rotate({value(), value(), 0}, Space::World);
                break;
            case 5:
                t.Translate({value(), 0, value()});
                break;
            case 6: {
                Transform& to = *parts[pick(parts.size())];
                t.SetParent(to.IsChildOf(t) ? nullptr : &to, pick(2) == 0);
                break;
            }
            default:
                t.SetParent(nullptr);
                break;
        }
        // Read a few poses (or none), so later writes meet a mix of stale and fresh caches.
        for (size_t r = pick(3); r > 0; --r) {
            const Transform& read = *parts[pick(parts.size())];
            switch (pick(4)) {
                case 0:
                    (void)read.position();
                    break;
                case 1:
                    (void)read.rotation();
                    break;
                case 2:
                    (void)read.localToWorldMatrix();
                    break;
                default:
                    (void)read.lossyScale();
                    break;
            }
        }
        if (step % 10 == 0)
            for (const Transform* p : parts)
                ExpectFresh(*p, "after a write");
        if (HasFailure()) return;
    }
}

TEST_F(TransformCacheTest, AWriteAboveReachesDescendantsReadBefore) {
    Transform& a = Make("A").transform();
    Transform& b = Make("B", &a.object()).transform();
    Transform& c = Make("C", &b.object()).transform();
    c.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(c.position(), Vector3(0, 0, 1));
    EXPECT_EQ(c.localToWorldMatrix().MultiplyPoint(Vector3::zero()), Vector3(0, 0, 1));
    // b is left stale by its own write and never read; a's write must still reach c.
    b.SetLocalPosition({1, 0, 0});
    a.SetLocalPosition({0, 2, 0});
    EXPECT_EQ(c.position(), Vector3(1, 2, 1));
    a.SetLocalRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(c.forward(), a.rotation() * Vector3::forward());
    a.SetLocalScale({3, 3, 3});
    EXPECT_EQ(c.lossyScale(), Vector3(3, 3, 3));
    ExpectFresh(c, "after writes above");
    c.SetParent(nullptr);
    EXPECT_EQ(c.lossyScale(), Vector3(3, 3, 3));
    ExpectFresh(c, "as a root");
}

// Non-uniform scale above a rotation skews: the matrix keeps the skew (the columns are no longer at
// right angles), which a pose of position, rotation and lossy scale cannot hold.
TEST_F(TransformCacheTest, AMatrixUnderNonUniformScaleKeepsItsSkew) {
    Transform& a = Make("A").transform();
    Transform& b = Make("B", &a.object()).transform();
    a.SetLocalScale({2, 1, 1});
    b.SetLocalRotation(Quaternion::Euler(0, 0, 45));
    const Matrix4x4& m = b.localToWorldMatrix();
    const Vector3 x = m.MultiplyVector(Vector3::right()), y = m.MultiplyVector(Vector3::up());
    EXPECT_GT(std::abs(Vector3::Dot(x, y)), 0.5f);
    const Matrix4x4 pose = Matrix4x4::TRS(b.position(), b.rotation(), b.lossyScale());
    EXPECT_FALSE(SameBits(m, pose));
    ExpectFresh(b, "under a scaled parent");
    a.SetLocalScale({1, 1, 1});
    EXPECT_NEAR(Vector3::Dot(b.localToWorldMatrix().MultiplyVector(Vector3::right()),
                             b.localToWorldMatrix().MultiplyVector(Vector3::up())),
                0, 1e-6f);
}

}  // namespace
