// glTF reading: accessors of positions, normals, first texture coordinates and indices.
#include "engine/content/GltfMesh.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "engine/core/TextFile.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Mesh.h"

namespace engine {

namespace {

// Turns a glTF file into one engine mesh. Resolve maps a content path to a file under the models
// folder, and Load parses a file with tinygltf and joins its triangle primitives into shared lists
// of vertices, normals, texture coordinates and corners. Accessor data passes through Locate,
// which checks its place in the buffer before ReadFloats or ReadIndices copies it out. ModelFiles
// stands between tinygltf and the disk, so buffer files meet the same size limit and stay inside
// one folder. The mesh is written last, after the checks.
constexpr uintmax_t kMaxModelBytes = 32u << 20;
// Far above any shipped model (a rover ground tile has 7,700 vertices), and small enough that a file
// listing one large accessor in many primitives cannot make a mesh of billions.
constexpr size_t kMaxVertices = size_t{1} << 22;
// Three corners for each of 4,194,304 triangles. Both limits keep vertex numbers far below the top
// of int32_t, which the casts in LoadModel rely on.
constexpr size_t kMaxIndices = size_t{3} << 22;

// The size test must come first: with a suffix longer than the string the subtraction would wrap
// and substr would throw. Case counts, so ".GLB" does not match ".glb".
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// What tinygltf reads from disk: the model and its buffer files, each a regular file inside `root` of
// at most 32 MiB. No shell expansion of names (tinygltf's own would run wordexp on a buffer's URI).
struct ModelFiles {
    // The folder Read compares against; LoadModel sets it before the loader runs.
    std::filesystem::path root;

    // Looks at the link itself, not its target, so a dangling link counts as present and is left
    // for Read to deal with. A failed lookup gives false instead of throwing.
    static bool Exists(const std::string& path, void*) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    }
    static std::string Expand(const std::string& path, void*) { return path; }
    // `self` is the ModelFiles whose address LoadModel hands over with the callbacks. `out` is
    // filled only on success.
    static bool Read(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* self) {
        const ModelFiles& files = *static_cast<const ModelFiles*>(self);
        std::error_code ec;
        // Links and ".." are resolved before the comparison, so a link inside the root is judged
        // by where it points. If that fails, `rel` stays empty and the file is refused below.
        const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
        const std::filesystem::path rel = ec ? std::filesystem::path() : file.lexically_relative(files.root);
        const std::string shown = TextFile::Printable(std::filesystem::path(path).filename().string(), 60);
        // With root /c, the file /c/models/a.bin gives models/a.bin and passes, while /d/a.bin
        // gives ../d/a.bin and is refused. An empty result means no relative path exists.
        if (rel.empty() || *rel.begin() == "..") {
            if (err) *err = "the buffer " + shown + " leaves the content folder";
            return false;
        }
        TextFile::Result r = TextFile::Read(file.string(), kMaxModelBytes);
        if (!r.ok()) {
            if (err) *err = "the buffer " + shown + ": " + r.reason;
            return false;
        }
        out->assign(r.text.begin(), r.text.end());
        return true;
    }
    static bool Write(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err = "models are never written";
        return false;
    }
};

// a + b and a * b, false when they do not fit in size_t.
bool Add(size_t a, size_t b, size_t& out) {
    // The builtin returns true on overflow, hence the negation. After a false result `out` holds
    // the wrapped value and must not be used.
    return !__builtin_add_overflow(a, b, &out);
}
bool Mul(size_t a, size_t b, size_t& out) {
    return !__builtin_mul_overflow(a, b, &out);
}

// Where accessor `a`'s elements of `elementSize` bytes start, and their stride: the view inside its
// buffer, the accessor inside its view, with every sum and product checked for overflow.
bool Locate(const tinygltf::Model& model, const tinygltf::Accessor& a, size_t elementSize,
            const unsigned char*& first, size_t& stride, std::string& why) {
    // tinygltf stores -1 for an accessor without a view. glTF allows that, but here there would be
    // no bytes to point at, so it is refused.
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) {
        why = "an accessor names a buffer view that is not there";
        return false;
    }
    const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= model.buffers.size()) {
        why = "a buffer view names a buffer that is not there";
        return false;
    }
    const tinygltf::Buffer& b = model.buffers[static_cast<size_t>(v.buffer)];
    size_t viewEnd = 0;
    // The end may equal the buffer's size. Without the overflow check a huge offset could wrap to
    // a small end and pass.
    if (!Add(v.byteOffset, v.byteLength, viewEnd) || viewEnd > b.data.size()) {
        why = "a buffer view reaches past its buffer";
        return false;
    }
    // A byteStride of 0 means tightly packed, so float positions are then 12 bytes apart.
    stride = v.byteStride ? v.byteStride : elementSize;
    if (stride < elementSize) {
        why = "a buffer view's byteStride is smaller than its elements";
        return false;
    }
    size_t end = 0, span = 0;
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 32 span 2 * 32 + 12 = 76 bytes, not 96. An empty accessor skips this, since count - 1
    // would wrap.
    if (a.count > 0 && (!Mul(stride, a.count - 1, span) || !Add(span, elementSize, span) ||
                        !Add(a.byteOffset, span, end) || end > v.byteLength)) {
        why = "an accessor reaches past its buffer view";
        return false;
    }
    // This matters for an empty accessor, which the check above passes over; it keeps `first` from
    // pointing beyond the view's end.
    if (a.byteOffset > v.byteLength) {
        why = "an accessor starts past its buffer view";
        return false;
    }
    // Points into the model's own buffer, so it is valid only as long as the model lives and its
    // data is not resized.
    first = b.data.data() + v.byteOffset + a.byteOffset;
    return true;
}

// Reads accessor `index` as `components` floats per element.
bool ReadFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out,
                std::string& why) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        why = "an accessor index is out of range";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    // Only plain floats are taken. Texture coordinates stored as normalized bytes or shorts, which
    // glTF also allows, are refused rather than converted.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != components) {
        why = "vertex data must be float vectors of " + std::to_string(components);
        return false;
    }
    const size_t size = sizeof(float) * static_cast<size_t>(components);
    const unsigned char* first = nullptr;
    size_t stride = 0;
    if (!Locate(model, a, size, first, stride, why)) return false;
    // Limits a single accessor before memory is set aside for it; LoadModel limits the sum over
    // all primitives.
    if (a.count > kMaxVertices) {
        why = "an accessor has more than " + std::to_string(kMaxVertices) + " elements";
        return false;
    }
    out.resize(a.count * static_cast<size_t>(components));
    // Packs the elements tightly whatever the stride was. The source may not be aligned for float,
    // so bytes are copied instead of read through a float pointer; they keep glTF's little-endian
    // order, which the host must share.
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * static_cast<size_t>(components)], first + i * stride, size);
    return true;
}

// Widens 8, 16 and 32 bit indices to one type. Values are not compared with the vertex count here,
// because only the caller knows it; it must do so before using them.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& out, std::string& why) {
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        why = "an accessor index is out of range";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    // Size 0 marks a component type that cannot be an index, such as float or a signed type, and
    // is refused next.
    const size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                        : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                        : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                    : 0;
    if (!size || a.type != TINYGLTF_TYPE_SCALAR) {
        why = "indices must be unsigned scalars in a buffer view";
        return false;
    }
    const unsigned char* first = nullptr;
    size_t stride = 0;
    if (!Locate(model, a, size, first, stride, why)) return false;
    if (a.count > kMaxIndices) {
        why = "an index accessor has more than " + std::to_string(kMaxIndices) + " elements";
        return false;
    }
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = first + i * stride;
        uint32_t value = 0;
        if (size == 1) value = *p;
        // Low byte first: the bytes 0x34, 0x12 give 0x1234.
        if (size == 2) value = static_cast<uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&value, p, 4);
        out[i] = value;
    }
    return true;
}

}  // namespace

// Runs the checks on the text first and those on the disk after, and sets `file` only when all
// have passed.
bool GltfMesh::Resolve(const std::filesystem::path& root, std::string_view path, std::filesystem::path& file,
                       std::string& why) {
    // An empty answer means the path is acceptable, and it also clears any older reason left in
    // `why`.
    why = ContentPath::Problem(path);
    if (!why.empty()) return false;
    if (!EndsWith(path, ".gltf") && !EndsWith(path, ".glb")) {
        why = "a model file ends in .gltf or .glb";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(root / "models", ec);
    const std::filesystem::path candidate = std::filesystem::weakly_canonical(folder / std::string(path), ec);
    if (ec) {
        why = "cannot resolve models/" + std::string(path);
        return false;
    }
    // Both paths are canonical, so a link counts as its target: with the folder /c/models, a link
    // to /c/x.glb gives ../x.glb and is refused.
    const auto rel = candidate.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") {
        why = "models/" + std::string(path) + " leaves the models folder";
        return false;
    }
    // weakly_canonical also accepts paths that do not exist, so a missing file, or a folder with a
    // model's name, is caught only here.
    if (!std::filesystem::is_regular_file(candidate, ec)) {
        why = "no model file models/" + std::string(path);
        return false;
    }
    // If the size cannot be read, file_size returns the largest uintmax_t, so that case is refused
    // here too.
    if (std::filesystem::file_size(candidate, ec) > kMaxModelBytes) {
        why = "models/" + std::string(path) + " is larger than 32 MiB";
        return false;
    }
    file = candidate;
    return true;
}

// Gives an exception the same form as any other failure: false with a reason. Only types derived
// from std::exception are caught.
bool GltfMesh::Load(const std::filesystem::path& file, Mesh& mesh, std::string& why,
                    const std::filesystem::path& within) {
    // tinygltf is outside code: whatever it throws on a hostile file is a broken model, not a crash.
    try {
        return LoadModel(file, mesh, why, within);
    } catch (const std::exception& e) {
        why = std::string("not a readable glTF file (") + e.what() + ")";
        return false;
    }
}

bool GltfMesh::LoadModel(const std::filesystem::path& file, Mesh& mesh, std::string& why,
                         const std::filesystem::path& within) {
    std::error_code ec;
    // The callbacks keep this object's address, so it has to live until the loader has finished.
    ModelFiles files;
    const std::filesystem::path root = within.empty() ? file.parent_path() : within;
    files.root = std::filesystem::weakly_canonical(root, ec);
    if (ec) files.root = root;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(
        {&ModelFiles::Exists, &ModelFiles::Expand, &ModelFiles::Read, &ModelFiles::Write, &files});
    // With TINYGLTF_NO_STB_IMAGE there is no built-in decoder, and a model that lists images would
    // fail to load without this callback.
    loader.SetImageLoader(
        [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
           void*) {
            return true;  // images are not used by meshes
        },
        nullptr);
    tinygltf::Model model;
    std::string error, warning;
    // Any ending other than ".glb" is parsed as JSON text.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                           : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    if (!ok) {
        why = error.empty() ? "not a readable glTF file" : error;
        // tinygltf ends its messages with a newline, which would break up the caller's line.
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        return false;
    }
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int32_t> triangles;
    std::vector<float> pos, nor, tex;
    std::vector<uint32_t> idx;
    for (const tinygltf::Mesh& m : model.meshes) {
        for (const tinygltf::Primitive& p : m.primitives) {
            // -1 is tinygltf's value for an unset mode, and glTF's default is triangles. Points,
            // lines, strips and fans are skipped without an error.
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
            auto position = p.attributes.find("POSITION");
            if (position == p.attributes.end()) continue;
            if (!ReadFloats(model, position->second, 3, pos, why)) return false;
            const size_t count = pos.size() / 3;
            // These lists are reused between primitives. Without clearing, a primitive that has no
            // normals would take over those of an earlier one with the same vertex count.
            nor.clear();
            tex.clear();
            if (auto n = p.attributes.find("NORMAL");
                n != p.attributes.end() && !ReadFloats(model, n->second, 3, nor, why))
                return false;
            if (auto t = p.attributes.find("TEXCOORD_0");
                t != p.attributes.end() && !ReadFloats(model, t->second, 2, tex, why))
                return false;
            // Subtracting from the limit cannot wrap, because the total never passes kMaxVertices.
            if (count > kMaxVertices - vertices.size()) {
                why = "more than " + std::to_string(kMaxVertices) + " vertices in the file";
                return false;
            }
            // Indices count from the primitive's own first vertex, so they are shifted by the
            // vertices gathered before it.
            const auto base = static_cast<int64_t>(vertices.size());
            for (size_t i = 0; i < count; ++i) {
                vertices.emplace_back(-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
                // Normals are mirrored in x like the positions. A missing list, or one of another
                // length, gives zero normals as a marker for the test after the loops.
                normals.push_back(nor.size() == pos.size()
                                      ? Vector3(-nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2])
                                      : Vector3::zero());
                // glTF's v runs down the image; the engine's up.
                uv.push_back(tex.size() == count * 2 ? Vector2(tex[i * 2], 1.0f - tex[i * 2 + 1])
                                                     : Vector2::zero());
            }
            if (p.indices >= 0) {
                if (!ReadIndices(model, p.indices, idx, why)) return false;
            } else {
                // Without indices the vertices are used in order, three to a triangle.
                idx.resize(count);
                for (size_t i = 0; i < count; ++i)
                    idx[i] = static_cast<uint32_t>(i);
            }
            if (idx.size() > kMaxIndices - triangles.size()) {
                why = "more than " + std::to_string(kMaxIndices) + " triangle corners in the file";
                return false;
            }
            // Must run before `base` is added: an index past this primitive's vertices could
            // otherwise land on those of another primitive.
            for (uint32_t i : idx)
                if (i >= count) {
                    why = "an index names a vertex that is not there";
                    return false;
                }
            // The mirror turns every triangle inside out; the second and third corners swap back.
            for (size_t k = 0; k + 2 < idx.size(); k += 3) {
                // With base 100 and corners 0, 1, 2 this stores 100, 102, 101. One or two corners
                // left over at the end are dropped, so 7 indices make two triangles.
                triangles.push_back(static_cast<int32_t>(base + idx[k]));
                triangles.push_back(static_cast<int32_t>(base + idx[k + 2]));
                triangles.push_back(static_cast<int32_t>(base + idx[k + 1]));
            }
        }
    }
    // Reached when every primitive was skipped, or none had three corners.
    if (triangles.empty()) {
        why = "no triangles in the file";
        return false;
    }
    // One normal other than zero anywhere in the file is enough to keep the file's normals; they
    // are computed from the triangles only when all are zero.
    const bool haveNormals =
        std::any_of(normals.begin(), normals.end(), [](const Vector3& n) { return n != Vector3::zero(); });
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetUV(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    if (haveNormals)
        mesh.SetNormals(std::move(normals));
    else
        mesh.RecalculateNormals();
    return true;
}

}  // namespace engine
