// The engine's component types under their content names. Each engine folder adds its own here.
#include "engine/core/EngineTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& r) {
    r.Register<Transform>("Transform");
}

}  // namespace engine
