// The engine's component and asset types under their content names; each folder registers its own.
#include "engine/core/EngineTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r);
void RegisterRenderTypes(TypeRegistry& r);
void RegisterAudioTypes(TypeRegistry& r);
void RegisterInputTypes(TypeRegistry& r);
void RegisterGuiTypes(TypeRegistry& r);
void RegisterUiTypes(TypeRegistry& r);
void RegisterSettingsTypes(TypeRegistry& r);
void RegisterContentTypes(TypeRegistry& r);

void RegisterEngineTypes(TypeRegistry& r) {
    r.Register<Transform>("Transform");
    RegisterPhysicsTypes(r);
    RegisterRenderTypes(r);
    RegisterAudioTypes(r);
    RegisterInputTypes(r);
    RegisterGuiTypes(r);
    RegisterUiTypes(r);
    RegisterSettingsTypes(r);
    RegisterContentTypes(r);
}

}  // namespace engine
