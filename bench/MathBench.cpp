// One Quaternion::Euler call next to the bare trigonometry it stands on: three float sincos (the floor),
// and the plain double-precision product of three axis rotations with its renormalisation (what a
// straightforward implementation costs).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/math/Quaternion.h"

namespace {

// Angles that change every call, so nothing is hoisted out of the loop.
struct Angles {
    float x = 1.25f, y = 37.5f, z = -12.0f;
    void Next() {
        x += 0.37f;
        y -= 0.61f;
        z += 1.13f;
        if (x > 720) x -= 1440;
        if (y < -720) y += 1440;
        if (z > 720) z -= 1440;
    }
};

void BM_QuaternionEuler(benchmark::State& state) {
    Angles a;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Quaternion::Euler(a.x, a.y, a.z));
        a.Next();
    }
}
BENCHMARK(BM_QuaternionEuler);

void BM_BareTrigFloat(benchmark::State& state) {
    Angles a;
    constexpr float k = 3.14159265f / 360.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::sin(a.x * k));
        benchmark::DoNotOptimize(std::cos(a.x * k));
        benchmark::DoNotOptimize(std::sin(a.y * k));
        benchmark::DoNotOptimize(std::cos(a.y * k));
        benchmark::DoNotOptimize(std::sin(a.z * k));
        benchmark::DoNotOptimize(std::cos(a.z * k));
        a.Next();
    }
}
BENCHMARK(BM_BareTrigFloat);

void BM_EulerPlainDouble(benchmark::State& state) {
    Angles a;
    constexpr double k = 3.14159265358979323846 / 360.0;
    for (auto _ : state) {
        const double sx = std::sin(a.x * k), cx = std::cos(a.x * k);
        const double sy = std::sin(a.y * k), cy = std::cos(a.y * k);
        const double sz = std::sin(a.z * k), cz = std::cos(a.z * k);
        const double ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
        const double qx = ax * cz + ay * sz, qy = ay * cz - ax * sz, qz = aw * sz + az * cz,
                     qw = aw * cz - az * sz;
        const double n = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
        benchmark::DoNotOptimize(engine::Quaternion(static_cast<float>(qx / n), static_cast<float>(qy / n),
                                                    static_cast<float>(qz / n), static_cast<float>(qw / n)));
        a.Next();
    }
}
BENCHMARK(BM_EulerPlainDouble);

}  // namespace
