// A behaviour that runs a test's function in every GUI pass, for tests of what the GUI records.
#pragma once
#include <functional>

#include "engine/Engine.h"
#include "engine/gui/Gui.h"

namespace kosmara::testing {

class GuiProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(GuiProbe, engine::Behaviour)
public:
    std::function<void(engine::Gui&)> onGui;

protected:
    void OnGui() override {
        if (onGui) onGui(world().gui());
    }
};

}  // namespace kosmara::testing
