// The scenery folder's component types under their content names.
#include "scenery/SceneryTypes.h"

#include "engine/core/TypeRegistry.h"
#include "scenery/SpaceSceneCamera.h"

using namespace Vantrel::Kosmara;

void RegisterSceneryTypes(engine::TypeRegistry& r) {
    r.Register<SpaceSceneCamera>("Vantrel.Kosmara.SpaceSceneCamera")
        .Method("SetParentCamera", &SpaceSceneCamera::SetParentCamera)
        .Method("Move", &SpaceSceneCamera::Move);
}
