// A capsule collider: a cylinder with half-sphere ends, `height` long overall (ends included) along the
// local axis `direction` (0 x, 1 y, 2 z), around `center`.
#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Describes a capsule by centre, radius, overall height and axis: Geometry() copies these into a
// fresh record, and Describes() tells whether an earlier record still matches them.
class CapsuleCollider : public Collider {
    KOSMARA_COMPONENT(CapsuleCollider, Collider)

    Vector3 center;
    float radius = 0.5f;
    // The ends count toward this length, so the defaults leave a cylinder of 2.0 - 2 * 0.5 = 1.0
    // between the two half spheres.
    float height = 2.0f;
    int32_t direction = 1;

    ColliderGeometry Geometry() const override {
        ColliderGeometry g;
        g.kind = ColliderGeometry::Kind::Capsule;
        g.center = center;
        g.radius = radius;
        g.height = height;
        g.direction = direction;
        return g;
    }
    // Skips size, convex and the mesh members, which Geometry() leaves at their defaults for a
    // capsule; every value it does set has to be compared here.
    bool Describes(const ColliderGeometry& g) const override {
        return g.kind == ColliderGeometry::Kind::Capsule && g.center == center && g.radius == radius &&
               g.height == height && g.direction == direction;
    }
    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("center", center, {-kMaxExtent, kMaxExtent},
          "Centre of the capsule in the object's local space, m");
        f("radius", radius, {0, kMaxExtent}, "Radius of the capsule, m");
        f("height", height, {0, kMaxExtent}, "Full height of the capsule, end caps included, m");
        f("direction", direction, "Local axis the capsule runs along: 0 x, 1 y, 2 z");
    }
};

}  // namespace engine
