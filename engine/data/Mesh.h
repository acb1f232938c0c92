// Triangle geometry: vertex positions, normals, texture coordinates, triangle indices and bounds.
// A triangle's front side is the one from which its vertices run clockwise (left-handed space), so its
// normal is Cross(b - a, c - a). Data that does not fit is refused with a MeshError and left unchanged.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/data/Bounds.h"
#include "engine/data/MeshError.h"
#include "engine/data/PrimitiveType.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh : public Asset {
    KOSMARA_OBJECT(Mesh, Asset)

    Mesh() = default;
    // An independent copy of the geometry, named "<name> Instance".
    Mesh(const Mesh& other);

    // A new mesh holding a built-in shape.
    static std::unique_ptr<Mesh> Primitive(PrimitiveType type);
    static std::unique_ptr<Mesh> Cube() { return Primitive(PrimitiveType::Cube); }
    static std::unique_ptr<Mesh> Sphere() { return Primitive(PrimitiveType::Sphere); }
    static std::unique_ptr<Mesh> Capsule() { return Primitive(PrimitiveType::Capsule); }
    static std::unique_ptr<Mesh> Cylinder() { return Primitive(PrimitiveType::Cylinder); }
    static std::unique_ptr<Mesh> Plane() { return Primitive(PrimitiveType::Plane); }
    static std::unique_ptr<Mesh> Quad() { return Primitive(PrimitiveType::Quad); }
    // Replaces the geometry with a built-in shape (None clears it).
    void SetPrimitive(PrimitiveType type);
    // The shape this mesh was built as; None once its data has been set by hand.
    PrimitiveType primitive() const;
    // The noise seed of noisy shapes (Rock); setting it rebuilds such a shape.
    int32_t seed() const { return seed_; }
    void SetSeed(int32_t seed);
    // The glTF file (under content/models/) this mesh asset was read from; empty when none.
    const std::string& model() const { return model_; }

    const std::vector<Vector3>& vertices() const;
    // Refused when the triangles refer to a vertex beyond the new count. Other channels of a different
    // length are resized to the new count (new entries zero).
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const;
    // Empty or one per vertex.
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const;
    // Empty or one per vertex.
    void SetUV(std::vector<Vector2> uv);
    const std::vector<int32_t>& triangles() const;
    // Three indices per triangle, each naming an existing vertex. Recalculates the bounds.
    void SetTriangles(std::vector<int32_t> triangles);
    int vertexCount() const { return static_cast<int>(vertices().size()); }

    const Bounds& bounds() const;
    void SetBounds(const Bounds& b);
    // The smallest box holding every vertex; an empty mesh has an empty box at the origin.
    void RecalculateBounds();
    // Each vertex normal becomes the normalised, area-weighted sum of the normals of its triangles.
    void RecalculateNormals();
    void Clear();

    // Grows on every change of the geometry (setters, primitives, Clear, normals, content loading), so
    // users such as mesh colliders can tell when to rebuild.
    uint64_t version() const {
        Sync();
        return version_;
    }

    // An empty string when the data is consistent, else what is wrong (for content checks).
    std::string Validate() const;
    void Fields(FieldVisitor& f) override;

private:
    // Applies what content may have written through Fields: builds the named primitive, refreshes bounds.
    void Sync() const;
    void Build(PrimitiveType type);
    std::string Where() const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<int32_t> triangles_;
    PrimitiveType primitive_ = PrimitiveType::None;
    int32_t seed_ = 1;   // shapes drawn from noise (Rock)
    std::string model_;  // a glTF file under content/models/ that the asset catalogue loads
    Bounds bounds_;
    uint64_t version_ = 0;
    mutable bool dirty_ = false;
};

}  // namespace engine
