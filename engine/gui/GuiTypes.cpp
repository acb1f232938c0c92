// Registration of the gui folder's types: the GUI skin asset.
#include "engine/core/TypeRegistry.h"
#include "engine/gui/GuiSkin.h"

namespace engine {

void RegisterGuiTypes(TypeRegistry& r) {
    r.Register<GuiSkin>("GuiSkin");
}

}  // namespace engine
