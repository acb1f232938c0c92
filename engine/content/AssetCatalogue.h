// The named assets listed in content/assets/*.json: textures, clips, meshes, materials, shaders.
//
// Each file is a list of entries {"type": "Texture2D", "name": "Noise", <fields>...}; the type is a
// registered asset class (derived from Asset), the fields are those its Fields() describes. Assets may
// refer to other assets with {"asset": name}. A file with errors adds nothing.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/data/ContentError.h"

namespace engine {

class AssetCatalogue {
public:
    AssetCatalogue();
    ~AssetCatalogue();

    // Adds the entries of each (file label, text) pair; returns the errors, all files together.
    std::vector<ContentError> Add(const std::vector<std::pair<std::string, std::string>>& files);
    // Reads every *.json file of `folder` in name order and adds them; a missing folder is no error.
    // Meshes may name glTF files ("model": "Ship.gltf") under models/ beside `folder`, clips sound
    // files ("file": "Laser.wav") under sounds/.
    std::vector<ContentError> AddFolder(const std::filesystem::path& folder, const std::string& label);

    // Assets named `name` whose type is `type` or derives from it, in catalogue order.
    std::vector<Asset*> Match(std::string_view name, const TypeInfo& type) const;
    // Every asset of `type` (or derived), in catalogue order.
    std::vector<Asset*> All(const TypeInfo& type) const;
    size_t size() const { return assets_.size(); }
    // What loaded but looks wrong (a clip whose authored length disagrees with its file).
    const std::vector<ContentError>& warnings() const { return warnings_; }

private:
    std::vector<std::unique_ptr<Asset>> assets_;
    std::unordered_multimap<std::string, Asset*> byName_;
    std::vector<ContentError> warnings_;
    std::filesystem::path modelRoot_;  // while AddFolder runs: the content folder of models/
};

}  // namespace engine
