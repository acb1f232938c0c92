// The most even split of a body's mass over its wheels that balances about its centre of mass.
#include "engine/physics/SprungMass.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Minimum-norm solution of A w = b, with A's rows (1, x_i, z_i) and b = (mass, 0, 0) in coordinates
// about the centre of mass: w = A^T (A A^T)^-1 b. A A^T is singular for wheels in a line; a tiny
// ridge term then gives the least-squares balance instead.
void SolveSprungMasses(float mass, const Vector3& centerOfMass, const Vector3* mounts, size_t count,
                       float* shares) {
    if (count == 0) return;
    const double n = static_cast<double>(count);
    double sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (size_t i = 0; i < count; ++i) {
        const double x = mounts[i].x - centerOfMass.x, z = mounts[i].z - centerOfMass.z;
        sx += x;
        sz += z;
        sxx += x * x;
        sxz += x * z;
        szz += z * z;
    }
    const double ridge = 1e-9 * (n + sxx + szz) + 1e-12;
    double g[3][3] = {{n + ridge, sx, sz}, {sx, sxx + ridge, sxz}, {sz, sxz, szz + ridge}};
    // Solve g * l = (mass, 0, 0) by Cramer's rule (symmetric 3x3).
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    double l0 = mass / n, l1 = 0, l2 = 0;
    if (std::fabs(det) > 1e-300) {
        // First column of the inverse times mass.
        l0 = mass * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) / det;
        l1 = mass * -(g[1][0] * g[2][2] - g[1][2] * g[2][0]) / det;
        l2 = mass * (g[1][0] * g[2][1] - g[1][1] * g[2][0]) / det;
    }
    // Shares below the floor are raised to it; the others give up what that takes, in proportion.
    const double floor = 0.01 * mass / n;
    double raised = 0, free = 0;
    for (size_t i = 0; i < count; ++i) {
        const double x = mounts[i].x - centerOfMass.x, z = mounts[i].z - centerOfMass.z;
        const double w = l0 + l1 * x + l2 * z;
        shares[i] = static_cast<float>(w);
        if (w < floor) {
            raised += floor;
        } else {
            free += w;
        }
    }
    const double rescale = free > 0 ? (mass - raised) / free : 0;
    for (size_t i = 0; i < count; ++i)
        shares[i] = shares[i] < floor ? static_cast<float>(floor) : static_cast<float>(shares[i] * rescale);
}

}  // namespace engine
