// Meshes from glTF 2.0 files (.gltf with embedded or side-by-side buffers, or .glb) under the content
// folder's models/, read with tinygltf. glTF is right-handed with +z forward; the engine is left-handed,
// so x is mirrored and each triangle's last two corners swap, so its front stays on the outside.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Mesh;

class GltfMesh {
public:
    // The file for `path` (relative to <root>/models, ending in .gltf or .glb) once it is known to stay
    // inside that folder; false with the reason otherwise.
    static bool Resolve(const std::filesystem::path& root, std::string_view path, std::filesystem::path& file,
                        std::string& why);
    // Replaces `mesh`'s geometry with every triangle primitive of every mesh in the file, in file order
    // (node transforms are not applied). False with the reason, the mesh unchanged, on any failure.
    // Every index, offset, stride and count is checked against its buffer; buffer files must be
    // regular files inside `within` (the content folder; empty: the model's own folder).
    static bool Load(const std::filesystem::path& file, Mesh& mesh, std::string& why,
                     const std::filesystem::path& within = {});

private:
    static bool LoadModel(const std::filesystem::path& file, Mesh& mesh, std::string& why,
                          const std::filesystem::path& within);
};

}  // namespace engine
