// AssetLookup: the content's named assets and folder, as services below the content loader see them
// (rendering finds its shader catalogue and shaders listed among the assets through it). The frame
// host hands out the world's Resources behind it.
#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AssetLookup {
public:
    // The asset of that name whose type is `type` or derives from it; null when there is none or several.
    virtual Asset* FindAsset(std::string_view name, const TypeInfo& type) = 0;
    template <class T>
    T* FindAsset(std::string_view name) {
        return static_cast<T*>(FindAsset(name, T::StaticType()));
    }
    // The content folder in use.
    virtual const std::filesystem::path& contentRoot() = 0;

protected:
    ~AssetLookup() = default;
};

}  // namespace engine
