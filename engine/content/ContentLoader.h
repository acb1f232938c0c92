// Turns one content file (JSON text) into template trees: objects, components and their fields,
// nested template instances with overrides, and references resolved once the whole file is built.
// Strict: any error anywhere means the file loads nothing.
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentKind.h"
#include "engine/content/FieldReader.h"
#include "engine/content/LoadedContent.h"
#include "engine/data/ErrorList.h"

namespace engine {

class Resources;

class ContentLoader {
public:
    // A file may not grow past this many objects, nested instances included.
    static constexpr size_t kMaxObjects = 100000;

    // `file` names the file in errors ("resources/Prefab/Craft/Enemy.json"); `selfPath` is its resource
    // path, so the template may refer to itself, or empty for scenes.
    ContentLoader(Resources& resources, std::string file, std::string selfPath);

    LoadedContent Load(std::string_view text, ContentKind kind);

private:
    SceneObject* BuildEntry(const Json& e, const std::string& p, SceneObject* parent);
    SceneObject* BuildObject(const Json& e, const std::string& p, SceneObject* parent);
    SceneObject* BuildInstance(const Json& e, const std::string& p, SceneObject* parent);
    bool CheckKeys(const Json& e, const std::string& p, std::initializer_list<const char*> allowed,
                   const char* what);
    bool ReadName(const Json& e, const std::string& p, std::string& name);
    void ApplyProperties(SceneObject& o, const Json& e, const std::string& p);
    void AddComponents(SceneObject& o, const Json& list, const std::string& p);
    void AddComponent(SceneObject& o, const Json& e, const std::string& p);
    void ApplyComponentKeys(Component& c, const Json& e, const std::string& p, bool hasTypeKey);
    void AddChildren(SceneObject& o, const Json& list, const std::string& p);
    void ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& p,
                        const std::string& source);
    bool CountObject(const std::string& p);
    void IndexPaths();
    void IndexPaths(SceneObject& o, const std::string& path);
    const std::string& OriginOf(const SceneObject& o) const;
    void Resolve(const PendingRef& r);
    void Select(SceneObject& o, const PendingRef& r);

    Resources& resources_;
    ErrorList errors_;
    std::string selfPath_;
    ContentKind kind_ = ContentKind::Template;
    std::vector<PendingRef> refs_;
    FieldReader reader_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::unordered_set<const Component*> autoAdded_;  // added as requirements, not yet claimed by an entry
    std::unordered_map<const SceneObject*, std::string> origin_;  // JSON pointer of each entry's object
    std::unordered_map<std::string, SceneObject*> paths_;
    size_t objects_ = 0;
    bool tooMany_ = false;
};

}  // namespace engine
