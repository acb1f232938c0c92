// Registration of the scenery folder's component types.
#pragma once

namespace engine {
class TypeRegistry;
}

// The space scenery (namespace Vantrel::Kosmara) under their content names.
void RegisterSceneryTypes(engine::TypeRegistry& r);
