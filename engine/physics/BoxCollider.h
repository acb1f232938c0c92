// A box collider: edge lengths `size` around `center`, in the object's local (scaled) space.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Turns its centre and size into the plain geometry record that physics works from, and can check
// an earlier record against its current fields.
class BoxCollider : public Collider {
    KOSMARA_COMPONENT(BoxCollider, Collider)

    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};

    ColliderGeometry Geometry() const override {
        ColliderGeometry g;
        g.kind = ColliderGeometry::Kind::Box;
        g.center = center;
        g.size = size;
        return g;
    }
    // Compares just the values Geometry() fills in, without building a second record; a field
    // added there must be compared here too, or its change would go unnoticed.
    bool Describes(const ColliderGeometry& g) const override {
        return g.kind == ColliderGeometry::Kind::Box && g.center == center && g.size == size;
    }
    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("center", center, {-kMaxExtent, kMaxExtent}, "Centre of the box in the object's local space, m");
        f("size", size, {0, kMaxExtent}, "Full size of the box along its local axes, m");
    }
};

}  // namespace engine
