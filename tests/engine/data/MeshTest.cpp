// Mesh data checks (refusals leave the mesh unchanged), bounds, normals, built-in shapes and the path
// content takes through Fields.
#include "engine/data/Mesh.h"

#include <gtest/gtest.h>

#include "engine/render/MeshHolder.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class MeshTest : public kosmara::testing::TestWorld {
protected:
    // One quad of two triangles in the x-y plane, facing -z.
    static void MakeQuad(Mesh& m) {
        // Vertices go in before triangles, because SetTriangles refuses any index that has no
        // vertex yet.
        m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        // The order of the indices sets the facing: the first triangle's edges (0,1,0) and (1,1,0)
        // have the cross product (0,0,-1).
        m.SetTriangles({0, 1, 2, 0, 2, 3});
    }
};

// Writes a few fields the way a content loader does: straight into what Fields() exposes.
class FieldWriter : public FieldVisitor {
public:
    // An empty list means the field is left alone, so a test fills only what its content would
    // give.
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
    bool setPrimitive = false;
    PrimitiveType primitive = PrimitiveType::None;
    // Fields are matched by name and assigned through the reference. SetVertices and SetTriangles
    // are not called, so their refusals do not apply and bad data can get in this way.
    void Visit(const char* name, const FieldRef& f) override {
        const std::string n = name;
        if (n == "vertices" && !vertices.empty()) f.As<std::vector<Vector3>>() = vertices;
        if (n == "triangles" && !triangles.empty()) f.As<std::vector<int32_t>>() = triangles;
        if (n == "primitive" && setPrimitive) f.SetEnum(static_cast<int64_t>(primitive));
    }
};

TEST_F(MeshTest, RefusedDataLeavesTheMeshUnchanged) {
    struct Case {
        const char* what;
        std::function<void(Mesh&)> change;
        // Only a fragment: it has to occur somewhere in the error text.
        const char* message;
    };
    const Case cases[] = {
        {"index past the vertices",
         [](Mesh& m) {
             // The quad has vertices 0 to 3, so 4 is the first index outside; positions count from
             // 0.
             m.SetTriangles({0, 1, 4});
         },
         "index 4 at position 2"},
        {"negative index",
         [](Mesh& m) {
             m.SetTriangles({0, -1, 2});
         },
         "index -1 at position 1"},
        {"not whole triangles",
         [](Mesh& m) {
             // All four indices are in range, so only the count, not a multiple of 3, can be the
             // reason.
             m.SetTriangles({0, 1, 2, 3});
         },
         "4 indices"},
        {"too few vertices for the triangles",
         [](Mesh& m) {
             // The quad's triangles stay in place and still use vertices 2 and 3. The message
             // names the highest index, 3, not the first one that no longer fits.
             m.SetVertices({{0, 0, 0}, {1, 1, 1}});
         },
         "refer to vertex 3"},
        {"normals of another count",
         [](Mesh& m) {
             m.SetNormals({{0, 0, -1}});
         },
         "1 normals for 4 vertices"},
        {"uv of another count",
         [](Mesh& m) {
             m.SetUV({{0, 0}, {1, 1}, {0, 1}, {1, 0}, {2, 2}});
         },
         "5 texture coordinates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        m.name = "Probe";
        MakeQuad(m);
        // These are copies, not references, so they still hold the old data after the refused
        // change.
        const auto vertices = m.vertices();
        const auto triangles = m.triangles();
        const Bounds bounds = m.bounds();
        try {
            c.change(m);
            // Reached only if the change did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const MeshError& e) {
            EXPECT_NE(std::string(e.what()).find("Mesh 'Probe'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(m.vertices(), vertices);
        EXPECT_EQ(m.triangles(), triangles);
        EXPECT_EQ(m.bounds(), bounds);
        EXPECT_EQ(m.Validate(), "");
    }
}

class SetsBadTriangles : public Behaviour {
    KOSMARA_COMPONENT(SetsBadTriangles, Behaviour)
    int updates = 0;

protected:
    void OnUpdate() override {
        // Counted before the refusal below, so the count shows that the hook ran even though it
        // did not finish.
        ++updates;
        Mesh& m = world().CreateAsset<Mesh>();
        m.name = "Bad";
        m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // Three vertices allow indices 0 to 2, so this throws a MeshError out of the hook on each
        // update.
        m.SetTriangles({0, 1, 3});
    }
};

TEST_F(MeshTest, RefusalInsideAHookBecomesAnErrorLine) {
    auto& b = MakeWith<SetsBadTriangles>("Builder");
    // Two frames give two updates and two refusals; the first must neither stop the second nor
    // reach the test.
    Frames(2);
    EXPECT_EQ(b.updates, 2);  // the component keeps being called
    EXPECT_EQ(Errors(), 2);
    EXPECT_TRUE(LogHas(LogLevel::Error, "Mesh 'Bad': SetTriangles refused: index 3 at position 2"));
}

TEST_F(MeshTest, SettingTrianglesRecalculatesBounds) {
    Mesh m;
    m.SetVertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
    EXPECT_EQ(m.bounds(), Bounds{});  // vertices alone do not move the bounds
    m.SetTriangles({0, 1, 2});
    // Each axis is taken on its own: the lowest x, y and z come from three different vertices. The
    // centre is halfway, for x (-1 + 4) / 2 = 1.5.
    EXPECT_EQ(m.bounds().min(), Vector3(-1, -5, -7));
    EXPECT_EQ(m.bounds().max(), Vector3(4, 2, 6));
    EXPECT_EQ(m.bounds().center, Vector3(1.5f, -1.5f, -0.5f));
    m.SetVertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(m.bounds().max(), Vector3(4, 2, 6));  // until recalculated
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().size(), Vector3(2, 2, 2));
}

TEST_F(MeshTest, VertexCountChangeResizesOtherChannels) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    m.SetNormals({{0, 1, 0}, {0, 1, 0}});
    // Growing from two vertices to three keeps the two normals and adds a zero one. A channel that
    // was never set, like uv here, stays empty.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(m.normals().size(), 3u);
    EXPECT_EQ(m.normals()[1], Vector3(0, 1, 0));
    EXPECT_EQ(m.normals()[2], Vector3(0, 0, 0));
    EXPECT_TRUE(m.uv().empty());
}

TEST_F(MeshTest, RecalculatedNormalsFaceTheClockwiseSide) {
    Mesh m;
    MakeQuad(m);  // clockwise seen from -z
    m.RecalculateNormals();
    for (const Vector3& n : m.normals())
        EXPECT_EQ(n, Vector3(0, 0, -1));
    // A vertex shared by two faces at right angles gets their area-weighted mean.
    Mesh corner;
    corner.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    // The faces' cross products are (0,0,-1) and (-1,0,0), of equal length. Their sum (-1,0,-1)
    // has length sqrt(2), so vertex 0 gets -sqrt(0.5) in x and z. Vertex 2 belongs to the first
    // face alone and keeps its normal.
    corner.SetTriangles({0, 1, 2, 0, 3, 1});
    corner.RecalculateNormals();
    const Vector3 n0 = corner.normals()[0];
    EXPECT_NEAR(n0.x, -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(n0.z, -std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(corner.normals()[2], Vector3(0, 0, -1));
}

struct PrimitiveCase {
    PrimitiveType type;
    // The full extent along each axis, not half of it.
    Vector3 size;
    int vertexCount;
    int triangleCount;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, ShapesAreValidFaceOutwardsAndHaveTheirSize) {
    const PrimitiveCase& c = GetParam();
    auto m = Mesh::Primitive(c.type);
    EXPECT_EQ(m->Validate(), "");
    EXPECT_EQ(m->primitive(), c.type);
    EXPECT_EQ(m->vertexCount(), c.vertexCount);
    EXPECT_EQ(static_cast<int>(m->triangles().size()) / 3, c.triangleCount);
    EXPECT_EQ(m->normals().size(), m->vertices().size());
    EXPECT_EQ(m->uv().size(), m->vertices().size());
    EXPECT_NEAR(m->bounds().size().x, c.size.x, 1e-5f);
    EXPECT_NEAR(m->bounds().size().y, c.size.y, 1e-5f);
    EXPECT_NEAR(m->bounds().size().z, c.size.z, 1e-5f);
    EXPECT_NEAR(m->bounds().center.Magnitude(), 0.0f, 1e-5f);
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // The cross product is zero for a triangle without area. Its direction follows the
        // winding, so a positive dot product with all three vertex normals means that winding and
        // normals agree on the front side.
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        ASSERT_GT(face.Magnitude(), 0.0f) << "degenerate triangle " << i / 3;
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(Vector3::Dot(face, n[t[i + k]]), 0.0f) << "triangle " << i / 3;
    }
}

// The counts are exact, so a change to a shape's subdivision must be made here too. A cube has 24
// vertices rather than 8 because each of its six faces has four of its own, with their own
// normals; two triangles a face make 12. The sphere expects 425 vertices and 720 triangles.
INSTANTIATE_TEST_SUITE_P(
    Mesh, PrimitiveTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}, 24, 12},
                      PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}, 4, 2},
                      PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}, 121, 200},
                      PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}, 17 * 25, 16 * 24 * 2 - 48},
                      PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}, 18 * 25, 17 * 24 * 2 - 48},
                      PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}, 2 * 25 + 2 * 26, 96}),
    [](const ::testing::TestParamInfo<PrimitiveCase>& info) {
        // NameOf gives null for a value without a name; the index then keeps the test's name
        // unique.
        const std::string* name =
            engine::EnumNames<PrimitiveType>::Info().NameOf(static_cast<int64_t>(info.param.type));
        return name ? *name : "Primitive" + std::to_string(info.index);
    });

TEST_F(MeshTest, ContentFieldsBuildPrimitivesAndBoundsOnFirstUse) {
    Mesh cube;
    FieldWriter w;
    w.setPrimitive = true;
    w.primitive = PrimitiveType::Cube;
    // Only the enum is written, so the 24 vertices read next must be built by the mesh itself from
    // that value.
    cube.Fields(w);
    EXPECT_EQ(cube.vertexCount(), 24);
    EXPECT_EQ(cube.bounds().size(), Vector3(1, 1, 1));

    Mesh listed;
    FieldWriter data;
    data.vertices = {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}};
    data.triangles = {0, 1, 2};
    listed.Fields(data);
    EXPECT_EQ(listed.Validate(), "");
    // No bounds were written either; they come from the listed vertices.
    EXPECT_EQ(listed.bounds().max(), Vector3(2, 4, 0));

    Mesh bad;
    data.triangles = {0, 1, 7};
    // The vertices from before are written again, now with index 7. Nothing throws here; the bad
    // index is reported by Validate.
    bad.Fields(data);
    EXPECT_NE(bad.Validate().find("triangle index 7 at position 2 is outside the 3 vertices"),
              std::string::npos);
}

TEST_F(MeshTest, VersionGrowsWithEveryGeometryChange) {
    Mesh m;
    uint64_t last = m.version();
    // Compares with the last version seen and then moves on to the current one, so a call covers
    // just the steps since the call before it.
    auto changed = [&] {
        const bool grew = m.version() > last;
        last = m.version();
        return grew;
    };
    MakeQuad(m);
    EXPECT_TRUE(changed());
    m.RecalculateNormals();
    EXPECT_TRUE(changed());
    m.RecalculateBounds();
    // Bounds are derived from the vertices, so recalculating them is no geometry change.
    EXPECT_FALSE(changed());
    m.SetPrimitive(PrimitiveType::Sphere);
    EXPECT_TRUE(changed());
    m.Clear();
    // Clear must raise the version, not reset it, or code that compares versions could miss the
    // change.
    EXPECT_TRUE(changed());
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.bounds(), Bounds{});
}

TEST_F(MeshTest, HolderCopiesTheSharedMeshOnFirstAccess) {
    Mesh& shared = world->CreateAsset<Mesh>();
    shared.name = "Rock";
    MakeQuad(shared);
    auto& a = MakeWith<MeshHolder>("A");
    auto& b = MakeWith<MeshHolder>("B");
    a.sharedMesh = shared;
    b.sharedMesh = shared;
    // The first call copies the shared mesh and puts the copy in this holder's sharedMesh; later
    // calls return that same copy.
    Ref<Mesh> own = a.mesh();
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), &shared);
    EXPECT_EQ(own->name, "Rock Instance");
    EXPECT_EQ(a.mesh(), own);  // made once
    EXPECT_EQ(a.sharedMesh, own);
    // Still four vertices, so the copied triangles stay valid. The write must show neither in the
    // shared mesh nor in the other holder.
    own->SetVertices({{5, 5, 5}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    EXPECT_EQ(shared.vertices()[0], Vector3(0, 0, 0));
    EXPECT_EQ(b.sharedMesh.get(), &shared);

    // A mesh given with SetMesh is used as it is; the copy dies with its holder.
    Mesh& given = world->CreateAsset<Mesh>();
    b.SetMesh(given);
    EXPECT_EQ(b.mesh().get(), &given);
    // The Ref turns false once its mesh is destroyed. The shared mesh was made by the world, not
    // by the holder, and stays.
    world->DestroyImmediate(&a);
    EXPECT_FALSE(own);
    EXPECT_EQ(shared.vertexCount(), 4);
}

}  // namespace
