// Mathf: the out-of-line parts (spring damping and gradient noise).
#include "engine/math/Mathf.h"

#include <array>
#include <cstdint>

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Pade-style approximation of exp(-x), good for the small x a frame gives.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the goal: land on it and keep the velocity consistent.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

namespace {

// Permutation of 0..255, shuffled once by a fixed xorshift so the noise is the same on every run.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = static_cast<std::uint8_t>(i);
    std::uint32_t state = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const int j = static_cast<int>(state % static_cast<std::uint32_t>(i + 1));
        const std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i)
        doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// Eight unit gradients; with unit gradients 2D noise stays within +-sqrt(1/2).
constexpr float kDiag = 0.70710678f;
constexpr float kGradX[8] = {1.0f, -1.0f, 0.0f, 0.0f, kDiag, -kDiag, kDiag, -kDiag};
constexpr float kGradY[8] = {0.0f, 0.0f, 1.0f, -1.0f, kDiag, kDiag, -kDiag, -kDiag};

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float Grad(int hash, float x, float y) {
    const int h = hash & 7;
    return kGradX[h] * x + kGradY[h] * y;
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const float dx = static_cast<float>(x - fx);
    const float dy = static_cast<float>(y - fy);
    // Wrap the lattice cell into the table; the modulo of a double keeps huge inputs defined.
    const int xi = static_cast<int>(std::fmod(fx, 256.0) + 256.0) & 255;
    const int yi = static_cast<int>(std::fmod(fy, 256.0) + 256.0) & 255;
    const int aa = kPerm[kPerm[xi] + yi];
    const int ab = kPerm[kPerm[xi] + yi + 1];
    const int ba = kPerm[kPerm[xi + 1] + yi];
    const int bb = kPerm[kPerm[xi + 1] + yi + 1];
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float x1 = LerpUnclamped(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u);
    const float x2 = LerpUnclamped(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u);
    const float n = LerpUnclamped(x1, x2, v) * 1.41421356f;
    return Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
