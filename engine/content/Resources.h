// Object templates by resource path (content/resources/PATH.json), scenes' root templates
// (content/scenes/NAME.json) and named assets (content/assets/*.json), each loaded once and cached for
// the world's life.
//
// Loading is strict: a file with any error loads nothing, its errors go to the log (file and JSON
// location each), and the caller gets null, as for a missing resource.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ContentKind.h"
#include "engine/content/LoadedContent.h"
#include "engine/core/AssetLookup.h"
#include "engine/core/SceneObject.h"

namespace engine {

class TypeRegistry;

class World;

class Resources : public AssetLookup {
public:
    // Nested template instances may go this deep (a mission holding craft holding weapons...).
    static constexpr size_t kMaxNesting = 16;

    explicit Resources(World& world);
    // The world's type registry, which the loader resolves "type" names in.
    TypeRegistry& types() const;
    ~Resources();

    // The template at content/resources/PATH.json ("Prefab/Craft/Enemy"). Null when there is no such
    // file (a warning), the path is malformed or leaves the content root, or the file has errors (errors).
    const SceneObject* Load(std::string_view path);

    // The asset of that name whose type is T or derives from it; null when there is none or several.
    template <class T>
    T* FindAsset(std::string_view name) {
        return static_cast<T*>(FindAsset(name, T::StaticType()));
    }
    Asset* FindAsset(std::string_view name, const TypeInfo& type) override;
    // Every listed asset of type T (or derived), in file order.
    template <class T>
    std::vector<T*> Assets() {
        std::vector<T*> out;
        for (Asset* a : Assets(T::StaticType()))
            out.push_back(static_cast<T*>(a));
        return out;
    }
    std::vector<Asset*> Assets(const TypeInfo& type);

    // The root template objects of content/scenes/NAME.json; null when missing or broken (logged).
    const std::vector<std::unique_ptr<SceneObject>>* LoadScene(std::string_view name);

    // The resource path a cached template root was loaded from; empty for any other object.
    std::string PathOf(const SceneObject& object) const;
    // The first error of the first content file that failed to load in this world, as logged; empty
    // while everything loaded. The runner stops a run whose content is broken.
    const std::string& firstLoadError() const { return firstLoadError_; }
    // The content folder in use: WorldOptions::contentRoot, else the built-in content folder.
    const std::filesystem::path& contentRoot() override;
    // The folder contentRoot() gives for that WorldOptions::contentRoot, without a world.
    static std::filesystem::path RootFor(const std::string& contentRoot);

    // For `kosmara check`: loads (or takes from the cache) and returns that file's own errors.
    std::vector<ContentError> CheckTemplate(std::string_view path);
    std::vector<ContentError> CheckScene(std::string_view name);
    std::vector<ContentError> CheckAssets();
    // Assets that loaded but look wrong (logged as warnings when the assets load).
    const std::vector<ContentError>& AssetWarnings();

    // Loads `text` as if it were the file `file` (tests, fuzzing); not cached. References to other
    // templates and assets go through the cache as usual.
    LoadedContent LoadText(std::string_view text, ContentKind kind, const std::string& file = "(text)",
                           const std::string& selfPath = {});

    // For the loader: a template needed while loading another one. Null with the reason, including
    // circular and too deep nesting.
    const SceneObject* LoadNested(std::string_view path, std::string& why);
    std::vector<Asset*> MatchAssets(std::string_view name, const TypeInfo& type);

private:
    enum class State { Loading, Ready, Missing, Broken };
    struct Entry {
        State state = State::Loading;
        std::string file;  // "resources/Prefab/Craft/Enemy.json"
        std::vector<std::unique_ptr<SceneObject>> roots;
        std::vector<ContentError> errors;
    };

    Entry& LoadEntry(ContentKind kind, const std::string& path);
    void EnsureAssets();
    void LogErrors(const std::vector<ContentError>& errors);

    World& world_;
    std::filesystem::path root_;
    bool rootResolved_ = false;
    std::unordered_map<std::string, std::unique_ptr<Entry>> templates_;
    std::unordered_map<std::string, std::unique_ptr<Entry>> scenes_;
    std::unordered_map<const SceneObject*, std::string> templatePaths_;
    std::vector<std::string> loading_;  // resource paths being loaded, outermost first
    AssetCatalogue assets_;
    bool assetsLoaded_ = false;
    std::vector<ContentError> assetErrors_;
    std::string firstLoadError_;
};

}  // namespace engine
