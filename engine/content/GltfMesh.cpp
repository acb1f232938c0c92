// glTF reading: accessors of positions, normals, first texture coordinates and indices.
#include "engine/content/GltfMesh.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "engine/data/ContentPath.h"
#include "engine/data/Mesh.h"

namespace engine {

namespace {

constexpr uintmax_t kMaxModelBytes = 32u << 20;

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Reads accessor `index` as `components` floats (or integers widened to float) per element.
bool ReadFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& out,
                std::string& why) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        why = "an accessor index is out of range";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(a.type) != components) {
        why = "vertex data must be float vectors of " + std::to_string(components);
        return false;
    }
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        why = "an accessor has no buffer view";
        return false;
    }
    const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& b = model.buffers.at(static_cast<size_t>(v.buffer));
    const size_t stride = v.byteStride ? v.byteStride : sizeof(float) * static_cast<size_t>(components);
    const size_t start = v.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + sizeof(float) * components > b.data.size()) {
        why = "an accessor reaches past its buffer";
        return false;
    }
    out.resize(a.count * static_cast<size_t>(components));
    for (size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * components], b.data.data() + start + i * stride, sizeof(float) * components);
    return true;
}

bool ReadIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& out, std::string& why) {
    const tinygltf::Accessor& a = model.accessors.at(static_cast<size_t>(index));
    const int size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                     : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                 : 0;
    if (!size || a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        why = "indices must be unsigned scalars in a buffer view";
        return false;
    }
    const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& b = model.buffers.at(static_cast<size_t>(v.buffer));
    const size_t stride = v.byteStride ? v.byteStride : static_cast<size_t>(size);
    const size_t start = v.byteOffset + a.byteOffset;
    if (a.count > 0 && start + stride * (a.count - 1) + static_cast<size_t>(size) > b.data.size()) {
        why = "indices reach past their buffer";
        return false;
    }
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = b.data.data() + start + i * stride;
        uint32_t value = 0;
        if (size == 1) value = *p;
        if (size == 2) value = static_cast<uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&value, p, 4);
        out[i] = value;
    }
    return true;
}

}  // namespace

bool GltfMesh::Resolve(const std::filesystem::path& root, std::string_view path, std::filesystem::path& file,
                       std::string& why) {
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
    const auto rel = candidate.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") {
        why = "models/" + std::string(path) + " leaves the models folder";
        return false;
    }
    if (!std::filesystem::is_regular_file(candidate, ec)) {
        why = "no model file models/" + std::string(path);
        return false;
    }
    if (std::filesystem::file_size(candidate, ec) > kMaxModelBytes) {
        why = "models/" + std::string(path) + " is larger than 32 MiB";
        return false;
    }
    file = candidate;
    return true;
}

bool GltfMesh::Load(const std::filesystem::path& file, Mesh& mesh, std::string& why) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(
        [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
           void*) {
            return true;  // images are not used by meshes
        },
        nullptr);
    tinygltf::Model model;
    std::string error, warning;
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                           : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
    if (!ok) {
        why = error.empty() ? "not a readable glTF file" : error;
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
            if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
            auto position = p.attributes.find("POSITION");
            if (position == p.attributes.end()) continue;
            if (!ReadFloats(model, position->second, 3, pos, why)) return false;
            const size_t count = pos.size() / 3;
            nor.clear();
            tex.clear();
            if (auto n = p.attributes.find("NORMAL");
                n != p.attributes.end() && !ReadFloats(model, n->second, 3, nor, why))
                return false;
            if (auto t = p.attributes.find("TEXCOORD_0");
                t != p.attributes.end() && !ReadFloats(model, t->second, 2, tex, why))
                return false;
            const auto base = static_cast<int64_t>(vertices.size());
            for (size_t i = 0; i < count; ++i) {
                vertices.emplace_back(-pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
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
                idx.resize(count);
                for (size_t i = 0; i < count; ++i)
                    idx[i] = static_cast<uint32_t>(i);
            }
            for (uint32_t i : idx)
                if (i >= count) {
                    why = "an index names a vertex that is not there";
                    return false;
                }
            // The mirror turns every triangle inside out; the second and third corners swap back.
            for (size_t k = 0; k + 2 < idx.size(); k += 3) {
                triangles.push_back(static_cast<int32_t>(base + idx[k]));
                triangles.push_back(static_cast<int32_t>(base + idx[k + 2]));
                triangles.push_back(static_cast<int32_t>(base + idx[k + 1]));
            }
        }
    }
    if (triangles.empty()) {
        why = "no triangles in the file";
        return false;
    }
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
