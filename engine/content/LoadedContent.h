// The result of loading one content file: its template roots, or the errors that stopped it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/ContentError.h"

namespace engine {

struct LoadedContent {
    std::vector<std::unique_ptr<SceneObject>> roots;  // empty when there are errors
    std::vector<ContentError> errors;

    bool ok() const { return errors.empty(); }
};

}  // namespace engine
