// Cursor: the pointer cursor's lock mode and visibility. Headless worlds only keep the state; a
// window source applies it.
#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

}  // namespace engine
