// A sphere collider of `radius` around `center`; the radius grows with the largest axis of the world scale.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    KOSMARA_COMPONENT(SphereCollider, Collider)

    Vector3 center;
    float radius = 0.5f;

    ColliderGeometry Geometry() const override {
        ColliderGeometry g;
        g.kind = ColliderGeometry::Kind::Sphere;
        g.center = center;
        g.radius = radius;
        return g;
    }
    bool Describes(const ColliderGeometry& g) const override {
        return g.kind == ColliderGeometry::Kind::Sphere && g.center == center && g.radius == radius;
    }
    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("center", center, {-kMaxExtent, kMaxExtent}, "Centre of the sphere in the object's local space, m");
        f("radius", radius, {0, kMaxExtent}, "Radius of the sphere, m");
    }
};

}  // namespace engine
