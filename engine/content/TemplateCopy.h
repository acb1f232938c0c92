// Copies one template tree into another template (nested template instances), remapping internal refs.
#pragma once
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class TemplateCopy {
public:
    // Copies `source` under the template `parent`, or as a new root stored in `root` when `parent` is
    // null. References into `source` then point at the matching part of the copy; others stay shared.
    // `objects` grows by the number of objects made. Null, with `error`, when a component cannot be added.
    static SceneObject* Copy(const SceneObject& source, SceneObject* parent,
                             std::unique_ptr<SceneObject>& root, size_t& objects, std::string& error);
};

}  // namespace engine
