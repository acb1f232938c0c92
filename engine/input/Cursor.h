// The pointer cursor's lock mode and visibility.
#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

}  // namespace engine
