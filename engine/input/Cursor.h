// Cursor: the pointer cursor's lock mode and visibility. Headless worlds only keep the state; a
// window source applies it.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    CursorLockMode lockState = CursorLockMode::None;
    bool visible = true;
};

}  // namespace engine

KOSMARA_ENUM(engine::CursorLockMode, {"None", engine::CursorLockMode::None},
             {"Locked", engine::CursorLockMode::Locked}, {"Confined", engine::CursorLockMode::Confined})
