// GuiUnderlay: retained controls that lie beneath the immediate-mode GUI (the UI control components).
// The GUI lets them take the frame's pointer events before its passes and has them draw first in the
// repaint pass, so the GUI needs no knowledge of what they are; the frame host installs them.
#pragma once

namespace engine {

class Gui;

class GuiUnderlay {
public:
    virtual ~GuiUnderlay() = default;
    // Before the passes of a frame: the frame's pointer events.
    virtual void Process() = 0;
    // In the repaint pass, before any OnGui: record their draw commands.
    virtual void Draw(Gui& gui) = 0;
};

}  // namespace engine
