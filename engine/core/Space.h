// Frame of reference for Transform::Rotate and Transform::Translate.
#pragma once

namespace engine {

enum class Space { Self, World };

}  // namespace engine
