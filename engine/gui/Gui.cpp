// GUI passes.
#include "engine/gui/Gui.h"

#include "engine/core/World.h"

namespace engine {

void Gui::RunPasses() { world_.RunGuiHooks(); }

}  // namespace engine
