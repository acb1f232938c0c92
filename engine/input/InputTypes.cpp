// Registration of the input folder's types: it has no components (keys are a content enumeration).
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterInputTypes(TypeRegistry& r) {
    (void)r;
}

}  // namespace engine
