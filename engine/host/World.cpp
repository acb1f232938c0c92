// The world's construction and teardown. The rest of World is in WorldFrame.cpp (the frame loop),
// WorldCreation.cpp (creation and instantiation), WorldActivation.cpp (activation and destruction),
// WorldRoutines.cpp (routines) and WorldLookups.cpp (lookups, messages and the indices behind them).
#include "engine/core/World.h"

#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Rendering.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiPointer.h"

namespace engine {

World::World(WorldOptions options)
    : options_(std::move(options)),
      types_(options_.types ? options_.types : &TypeRegistry::Global()),
      random_(options_.seed) {
    screen_ = options_.screen;
    input_ = std::make_unique<Input>(*this);
    cursor_ = std::make_unique<Cursor>();
    physics_ = std::make_unique<Physics>(*this);
    gui_ = std::make_unique<Gui>(*this);
    gui_->SetUnderlay(std::make_unique<UiPointer>(*this));
    settings_ = std::make_unique<Settings>(log_, options_.settingsPath, options_.settingsInMemory);
    resources_ = std::make_unique<Resources>(*this);
    scenes_ = std::make_unique<Scenes>(*this);
    rendering_ = std::make_unique<Rendering>(*this);
}

AssetLookup& World::assetLookup() {
    return *resources_;
}

World::~World() {
    tearingDown_ = true;
    UnloadScene();
    settings_->Flush();
    systems_.clear();
    systemSlots_.clear();
    ownedAssets_.clear();
    scenes_.reset();
    resources_.reset();
}

}  // namespace engine
