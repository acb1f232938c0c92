// Mesh data checks, bounds and normals, and the built-in shapes.
#include "engine/data/Mesh.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/math/Mathf.h"

namespace engine {

// Holds vertex, normal, texture coordinate and triangle arrays together with a bounding box, and
// makes the built-in shapes from code. Fields lets a visitor write the members directly and marks
// the mesh dirty; the next getter or array setter goes through Sync, which builds a primitive that
// has no vertices yet and fills in a missing box. The array setters check their input against the
// other arrays before storing it, turn the mesh into plain data (primitive None) and raise
// version_. Shapes are collected in a Builder, and Build then moves the finished arrays in.
Mesh::Mesh(const Mesh& other) : Asset() {
    other.Sync();
    name = other.name + " Instance";
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    triangles_ = other.triangles_;
    primitive_ = other.primitive_;
    seed_ = other.seed_;
    model_ = other.model_;
    bounds_ = other.bounds_;
}

std::string Mesh::Where() const {
    return "Mesh '" + name + "'";
}

void Mesh::Sync() const {
    if (!dirty_) return;
    // Cleared before the work, because RecalculateBounds calls Sync again and would otherwise
    // recurse without end.
    dirty_ = false;
    auto& self = const_cast<Mesh&>(*this);
    ++self.version_;
    if (primitive_ != PrimitiveType::None && vertices_.empty()) self.Build(primitive_);
    // An all-zero box stands for "not given". A box with a centre or extents set by the fields is
    // kept, even if it does not fit the vertices.
    if (bounds_ == Bounds{} && !vertices_.empty()) self.RecalculateBounds();
}

PrimitiveType Mesh::primitive() const {
    Sync();
    return primitive_;
}
const std::vector<Vector3>& Mesh::vertices() const {
    Sync();
    return vertices_;
}
const std::vector<Vector3>& Mesh::normals() const {
    Sync();
    return normals_;
}
const std::vector<Vector2>& Mesh::uv() const {
    Sync();
    return uv_;
}
const std::vector<int32_t>& Mesh::triangles() const {
    Sync();
    return triangles_;
}
const Bounds& Mesh::bounds() const {
    Sync();
    return bounds_;
}

void Mesh::SetBounds(const Bounds& b) {
    Sync();
    bounds_ = b;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    Sync();
    // -1 stands for no triangles and lets any vertex count through, even zero. With a highest
    // index of 3, three vertices are refused and four pass.
    int32_t highest = -1;
    for (int32_t i : triangles_)
        highest = std::max(highest, i);
    if (highest >= static_cast<int32_t>(vertices.size()))
        throw MeshError(Where() + ": SetVertices refused: the triangles refer to vertex " +
                        std::to_string(highest) + " but only " + std::to_string(vertices.size()) +
                        " vertices were given; set smaller triangles first or give more vertices");
    const size_t n = vertices.size();
    vertices_ = std::move(vertices);
    // Existing normals and coordinates are cut or padded to keep one per vertex; absent ones stay
    // absent. The box is not refreshed here: SetTriangles or RecalculateBounds does that.
    if (!normals_.empty()) normals_.resize(n);
    if (!uv_.empty()) uv_.resize(n);
    // The data no longer matches a built-in shape. With None, SetSeed will not rebuild a rock over
    // it.
    primitive_ = PrimitiveType::None;
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    Sync();
    if (!normals.empty() && normals.size() != vertices_.size())
        throw MeshError(Where() + ": SetNormals refused: " + std::to_string(normals.size()) +
                        " normals for " + std::to_string(vertices_.size()) +
                        " vertices; give one normal per vertex");
    normals_ = std::move(normals);
    primitive_ = PrimitiveType::None;
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    Sync();
    if (!uv.empty() && uv.size() != vertices_.size())
        throw MeshError(Where() + ": SetUV refused: " + std::to_string(uv.size()) +
                        " texture coordinates for " + std::to_string(vertices_.size()) +
                        " vertices; give one per vertex");
    uv_ = std::move(uv);
    primitive_ = PrimitiveType::None;
    ++version_;
}

// Indices are checked against the vertices already stored, so new vertices go in first. An empty
// list is accepted and removes the triangles.
void Mesh::SetTriangles(std::vector<int32_t> triangles) {
    Sync();
    if (triangles.size() % 3 != 0)
        throw MeshError(Where() + ": SetTriangles refused: " + std::to_string(triangles.size()) +
                        " indices is not a whole number of triangles (three indices each)");
    const auto count = static_cast<int32_t>(vertices_.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= count)
            throw MeshError(Where() + ": SetTriangles refused: index " + std::to_string(triangles[i]) +
                            " at position " + std::to_string(i) + " is outside the " + std::to_string(count) +
                            " vertices; the triangles are left unchanged");
    triangles_ = std::move(triangles);
    primitive_ = PrimitiveType::None;
    ++version_;
    // Covers all vertices, used or not, and overwrites a box from SetBounds, which therefore has
    // to come after this call.
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    Sync();
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starting from a vertex and not from zero keeps the origin from stretching the box: x values
    // 5 and 7 give centre 6 and extent 1.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Sums the face normals at each corner, then scales the sums to length 1. Vertices shared by
// several triangles get a smooth blend; vertices repeated per face keep a hard edge.
void Mesh::RecalculateNormals() {
    Sync();
    std::vector<Vector3> n(vertices_.size());
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles_[t]), b = static_cast<size_t>(triangles_[t + 1]),
                   c = static_cast<size_t>(triangles_[t + 2]);
        // Unnormalised, so larger triangles weigh more.
        const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) {
        const float m = v.Magnitude();
        // A vertex in no triangle, or with face normals that cancel, keeps a zero normal; dividing
        // by its length would give NaN.
        if (m > 0.0f) v /= m;
    }
    normals_ = std::move(n);
    ++version_;
}

void Mesh::Clear() {
    Sync();
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    primitive_ = PrimitiveType::None;
    bounds_ = Bounds{};
    ++version_;
}

// Looks at the members as they stand, without Sync, and returns the first problem or an empty
// string.
std::string Mesh::Validate() const {
    // A built shape has both a primitive and vertices too, so the pair counts as a conflict only
    // while dirty_ is set.
    if (primitive_ != PrimitiveType::None && !vertices_.empty() && dirty_)
        return Where() + ": give either a primitive or vertex data, not both";
    const size_t n = vertices_.size();
    if (!normals_.empty() && normals_.size() != n)
        return Where() + ": " + std::to_string(normals_.size()) + " normals for " + std::to_string(n) +
               " vertices; give one normal per vertex";
    if (!uv_.empty() && uv_.size() != n)
        return Where() + ": " + std::to_string(uv_.size()) + " texture coordinates for " + std::to_string(n) +
               " vertices; give one per vertex";
    if (triangles_.size() % 3 != 0)
        return Where() + ": " + std::to_string(triangles_.size()) +
               " triangle indices is not a whole number of triangles";
    for (size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] < 0 || static_cast<size_t>(triangles_[i]) >= n)
            return Where() + ": triangle index " + std::to_string(triangles_[i]) + " at position " +
                   std::to_string(i) + " is outside the " + std::to_string(n) + " vertices";
    return {};
}

// A visit that only reads still marks the mesh dirty, so the next getter runs Sync and raises
// version_.
void Mesh::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("primitive", primitive_, "Built-in shape the mesh is made as (None: the data given)");
    f("seed", seed_, "Noise seed of noisy shapes (Rock)");
    f("model", model_, "glTF file under content/models/ with the mesh data");
    f("vertices", vertices_, "Vertex positions, local space");
    f("normals", normals_, "Vertex normals, one per vertex");
    f("uv", uv_, "Texture coordinates, one per vertex");
    f("triangles", triangles_, "Vertex indices, three per triangle");
    f("boundsCenter", bounds_.center,
      "Centre of the bounding box, local space; unset: computed from the vertices");
    f("boundsExtents", bounds_.extents,
      "Half size of the bounding box, local space; unset: computed from the vertices");
    dirty_ = true;  // the visitor may have written the data
}

// ---- Built-in shapes

std::unique_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    const std::string* n = EnumNames<PrimitiveType>::Info().NameOf(static_cast<int64_t>(type));
    m->name = n ? *n : std::string();
    m->SetPrimitive(type);
    return m;
}

// Build replaces the arrays whatever they held, so clearing the flag drops pending field data.
// None leaves an empty mesh.
void Mesh::SetPrimitive(PrimitiveType type) {
    dirty_ = false;
    Build(type);
    RecalculateBounds();
}

// Rock is the one shape that reads the seed. The seed is stored first because Build takes it from
// seed_.
void Mesh::SetSeed(int32_t seed) {
    seed_ = seed;
    if (primitive_ == PrimitiveType::Rock) SetPrimitive(PrimitiveType::Rock);
}

namespace {

// Collects a shape as parallel arrays: Add appends to v, n and uv together and returns the new
// index, which Tri then uses. Corners with different normals need separate vertices.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int32_t> t;

    int32_t Add(const Vector3& p, const Vector3& normal, const Vector2& texcoord) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(texcoord);
        return static_cast<int32_t>(v.size() - 1);
    }
    void Tri(int32_t a, int32_t b, int32_t c) { t.insert(t.end(), {a, b, c}); }
    // A square face centred on `c` whose front (clockwise side) faces `normal`.
    void Face(const Vector3& c, const Vector3& normal, const Vector3& up, float half) {
        // `up` has to be a unit vector at right angles to `normal`. With normal (0,0,-1), up
        // (0,1,0) and half 0.5, r is (0.5,0,0), so a is the corner (-0.5,-0.5,0) and d is
        // (0.5,0.5,0).
        const Vector3 u = up * half;
        const Vector3 r = Vector3::Cross(normal, up) * half;  // Cross(u, r) points along the normal
        const int32_t a = Add(c - r - u, normal, {0, 0});
        const int32_t b = Add(c - r + u, normal, {0, 1});
        const int32_t d = Add(c + r + u, normal, {1, 1});
        const int32_t e = Add(c + r - u, normal, {1, 0});
        Tri(a, b, d);
        Tri(a, d, e);
    }
    // Rings of `slices` + 1 vertices (the seam repeats), joined row by row; rows run downwards.
    void Rings(const std::vector<std::pair<float, float>>& rows, int slices,
               const std::vector<float>& normalY) {
        // Indices start after the vertices already present. A row is a height and a radius.
        const auto first = static_cast<int32_t>(v.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const float y = rows[i].first, ringRadius = rows[i].second;
            for (int j = 0; j <= slices; ++j) {
                const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
                const float c = std::cos(phi), s = std::sin(phi);
                const float ny = normalY[i];
                // The sideways part completes a unit normal: 0.6 up leaves 0.8 outwards. The max
                // keeps rounding from putting a negative number under the root.
                const float nr = std::sqrt(std::max(0.0f, 1.0f - ny * ny));
                // The first and last vertex of a ring meet at the seam with u 0 and u 1. v falls
                // from 1 in the first row to 0 in the last, so at least two rows are needed.
                Add({ringRadius * c, y, ringRadius * s}, {nr * c, ny, nr * s},
                    {static_cast<float>(j) / static_cast<float>(slices),
                     1.0f - static_cast<float>(i) / static_cast<float>(rows.size() - 1)});
            }
        }
        const int32_t stride = slices + 1;
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            for (int j = 0; j < slices; ++j) {
                // With 24 slices the stride is 25: row 1, slice 2 starts at first + 27, and v10
                // lies one row below at first + 52.
                const int32_t v00 = first + static_cast<int32_t>(i) * stride + j, v01 = v00 + 1;
                const int32_t v10 = v00 + stride, v11 = v10 + 1;
                // Poles collapse a ring to a point; skip the triangles that would be degenerate there.
                if (rows[i].second > 0.0f) Tri(v00, v01, v10);
                if (rows[i + 1].second > 0.0f) Tri(v01, v11, v10);
            }
    }
    // An icosahedron split twice, each vertex pushed in or out by value noise drawn from `seed`, each
    // triangle wound so its front faces outwards. Flat normals: rocks read better faceted.
    void Rock(int32_t seed) {
        const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
        std::vector<Vector3> p = {{-1, g, 0},  {1, g, 0},  {-1, -g, 0}, {1, -g, 0}, {0, -1, g},  {0, 1, g},
                                  {0, -1, -g}, {0, 1, -g}, {g, 0, -1},  {g, 0, 1},  {-g, 0, -1}, {-g, 0, 1}};
        std::vector<int32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                  4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                  6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
        for (Vector3& q : p)
            q = q.Normalized();
        for (int level = 0; level < 2; ++level) {
            std::vector<int32_t> next;
            // An edge shared by two triangles gets its midpoint twice. Both copies have the same
            // position, and the noise depends on position and seed alone, so they move together
            // and no gap opens. Two levels take 20 faces to 320.
            auto mid = [&p](int32_t a, int32_t c) {
                p.push_back(((p[a] + p[c]) * 0.5f).Normalized());
                return static_cast<int32_t>(p.size() - 1);
            };
            for (size_t i = 0; i < f.size(); i += 3) {
                const int32_t a = f[i], bb = f[i + 1], c = f[i + 2];
                const int32_t ab = mid(a, bb), bc = mid(bb, c), ca = mid(c, a);
                next.insert(next.end(), {a, ab, ca, bb, bc, ab, c, ca, bc, ab, bc, ca});
            }
            f = std::move(next);
        }
        // Value noise on a coarse lattice, hashed with the seed: the same seed gives the same rock.
        auto hash = [seed](int x, int y, int z) {
            uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^
                         static_cast<uint32_t>(y) * 0xC2B2AE3Du ^ static_cast<uint32_t>(z) * 0x27D4EB2Fu;
            h ^= h >> 15;
            h *= 0x2C1B3C6Du;
            h ^= h >> 12;
            return static_cast<float>(h & 0xFFFFu) / 65535.0f;
        };
        auto noise = [&hash](const Vector3& q) {
            // Coordinates from -1 to 1 map to 4.5 to 9.5, so the sphere spans about five lattice
            // cells along each axis.
            const float x = q.x * 2.5f + 7.0f, y = q.y * 2.5f + 7.0f, z = q.z * 2.5f + 7.0f;
            const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)),
                      iz = static_cast<int>(std::floor(z));
            const float fx = x - ix, fy = y - iy, fz = z - iz;
            auto lerp = [](float a, float c, float t) { return a + (c - a) * t; };
            // Blends the eight corner values of the cell along x, then y, then z. Neighbouring
            // cells hash the corners they share to the same values, so the noise has no jumps.
            const float x00 = lerp(hash(ix, iy, iz), hash(ix + 1, iy, iz), fx);
            const float x10 = lerp(hash(ix, iy + 1, iz), hash(ix + 1, iy + 1, iz), fx);
            const float x01 = lerp(hash(ix, iy, iz + 1), hash(ix + 1, iy, iz + 1), fx);
            const float x11 = lerp(hash(ix, iy + 1, iz + 1), hash(ix + 1, iy + 1, iz + 1), fx);
            return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
        };
        // Noise 0 gives radius 0.4, noise 0.5 gives 0.5 and noise 1 gives 0.6.
        for (Vector3& q : p)
            q = q * (0.5f * (0.8f + 0.4f * noise(q)));
        for (size_t i = 0; i < f.size(); i += 3) {
            Vector3 a = p[f[i]], bb = p[f[i + 1]], c = p[f[i + 2]];
            Vector3 normal = Vector3::Cross(bb - a, c - a).Normalized();
            // The rock surrounds the origin, so a normal pointing against the sum of the corners
            // faces inwards. The swap and the negation go together; one alone would leave winding
            // and normal at odds.
            if (Vector3::Dot(normal, a + bb + c) < 0) {
                std::swap(bb, c);
                normal = normal * -1.0f;
            }
            const int32_t v0 = Add(a, normal, {0, 0}), v1 = Add(bb, normal, {1, 0}),
                          v2 = Add(c, normal, {0, 1});
            Tri(v0, v1, v2);
        }
    }
};

}  // namespace

// Fills a Builder, then replaces the mesh arrays at the end. The box is left to the callers, Sync
// and SetPrimitive.
void Mesh::Build(PrimitiveType type) {
    Builder b;
    const float r = 0.5f;
    const int slices = 24, stacks = 16;
    switch (type) {
        case PrimitiveType::None:
            break;
        case PrimitiveType::Cube: {
            const Vector3 dirs[6] = {Vector3::forward(), Vector3::back(),  Vector3::up(),
                                     Vector3::down(),    Vector3::right(), Vector3::left()};
            for (const Vector3& d : dirs) {
                // For the top and bottom faces the usual up is parallel to the normal; the cross
                // product in Face would be zero and the square would collapse to a line.
                const Vector3 up = std::fabs(d.y) > 0.5f ? Vector3::forward() : Vector3::up();
                b.Face(d * r, d, up, r);
            }
            break;
        }
        case PrimitiveType::Quad:
            b.Face(Vector3::zero(), Vector3::back(), Vector3::up(), r);
            break;
        case PrimitiveType::Plane: {
            // Ten cells a side give 11 x 11 = 121 vertices and 200 triangles, from -5 to 5 in x
            // and z.
            const int cells = 10;
            for (int i = 0; i <= cells; ++i)
                for (int j = 0; j <= cells; ++j)
                    b.Add({static_cast<float>(j) - 5.0f, 0.0f, static_cast<float>(i) - 5.0f}, Vector3::up(),
                          {static_cast<float>(j) / cells, static_cast<float>(i) / cells});
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j) {
                    const int32_t p00 = i * (cells + 1) + j, p10 = p00 + 1;
                    const int32_t p01 = p00 + cells + 1, p11 = p01 + 1;
                    b.Tri(p00, p01, p11);
                    b.Tri(p00, p11, p10);
                }
            break;
        }
        case PrimitiveType::Sphere:
        case PrimitiveType::Capsule: {
            // Latitude rows from the top pole down; a capsule splits the sphere at its equator and moves
            // the halves 0.5 up and down, which leaves a cylinder between the two equator rows.
            std::vector<std::pair<float, float>> rows;
            std::vector<float> ny;
            const bool capsule = type == PrimitiveType::Capsule;
            for (int i = 0; i <= stacks; ++i) {
                const float theta = Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks);
                // The pole radius is set to exact zero because the sine of a float pi is not, and
                // Rings drops flat triangles by testing the radius against zero.
                const float y = std::cos(theta) * r,
                            ring = i == 0 || i == stacks ? 0.0f : std::sin(theta) * r;
                // At i = 8 the capsule writes the equator twice, at y 0.5 and -0.5 with level
                // normals, which makes 18 rows against the sphere's 17 and a total height of 2.
                if (capsule && i == stacks / 2) {
                    rows.emplace_back(y + 0.5f, ring);
                    ny.push_back(0.0f);
                    rows.emplace_back(y - 0.5f, ring);
                    ny.push_back(0.0f);
                    continue;
                }
                const float offset = !capsule ? 0.0f : (i < stacks / 2 ? 0.5f : -0.5f);
                rows.emplace_back(y + offset, ring);
                ny.push_back(std::cos(theta));
            }
            b.Rings(rows, slices, ny);
            break;
        }
        case PrimitiveType::Cone: {
            // The side's normal leans up by the slope: radius 0.5 over height 2.
            const float ny = r / std::sqrt(4.0f + r * r);
            // Both rows use ny, about 0.243. The tip is a ring of radius 0 whose vertices keep
            // separate normals, one per slice direction.
            b.Rings({{1.0f, 0.0f}, {-1.0f, r}}, slices, {ny, ny});
            // The base repeats the rim vertices because its normals point down, not outwards.
            const int32_t centre = b.Add({0, -1.0f, 0}, Vector3::down(), {0.5f, 0.5f});
            for (int j = 0; j <= slices; ++j) {
                const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
                b.Add({r * std::cos(phi), -1.0f, r * std::sin(phi)}, Vector3::down(),
                      {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
            }
            for (int j = 0; j < slices; ++j)
                b.Tri(centre, centre + 1 + j, centre + 2 + j);
            break;
        }
        case PrimitiveType::Rock:
            b.Rock(seed_);
            break;
        case PrimitiveType::Cylinder: {
            b.Rings({{1.0f, r}, {-1.0f, r}}, slices, {0.0f, 0.0f});
            for (int cap = 0; cap < 2; ++cap) {
                const float y = cap == 0 ? 1.0f : -1.0f;
                const Vector3 normal = cap == 0 ? Vector3::up() : Vector3::down();
                const int32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
                for (int j = 0; j <= slices; ++j) {
                    const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(slices);
                    b.Add({r * std::cos(phi), y, r * std::sin(phi)}, normal,
                          {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
                }
                for (int j = 0; j < slices; ++j) {
                    const int32_t p = centre + 1 + j;
                    // The rim runs the opposite way round when seen from the other side, so the
                    // top cap swaps two corners to face up.
                    if (cap == 0)
                        b.Tri(centre, p + 1, p);
                    else
                        b.Tri(centre, p, p + 1);
                }
            }
            break;
        }
    }
    // Reached for None too, where empty arrays replace the old data.
    vertices_ = std::move(b.v);
    normals_ = std::move(b.n);
    uv_ = std::move(b.uv);
    triangles_ = std::move(b.t);
    primitive_ = type;
    ++version_;
}

}  // namespace engine
