// Writes an object tree in the content format, through the same field descriptions the loader reads:
// for diagnostics (Describe) and to check that loading gives back what was described.
#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/JsonText.h"

namespace engine {

class Resources;

class ContentWriter {
public:
    // With `resources`, references to cached templates are written as {"template": path}.
    explicit ContentWriter(const Resources* resources = nullptr) : resources_(resources) {}

    // The tree as a template file. References inside the tree are by path from `root`; references to
    // anything outside it that content cannot name are written as {"outside": "Path"} (which does not load).
    Json Write(const SceneObject& root) const;
    // Several roots as a scene file (a list), references between them by path.
    Json WriteScene(const std::vector<const SceneObject*>& roots) const;

private:
    const Resources* resources_;
};

// The tree under `object` as indented content JSON.
std::string Describe(const SceneObject& object, const Resources* resources = nullptr);
// A whole scene, e.g. the world's roots.
std::string DescribeScene(const std::vector<const SceneObject*>& roots, const Resources* resources = nullptr);
inline std::string DescribeScene(const std::vector<SceneObject*>& roots,
                                 const Resources* resources = nullptr) {
    return DescribeScene(std::vector<const SceneObject*>(roots.begin(), roots.end()), resources);
}

}  // namespace engine
