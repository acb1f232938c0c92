// What a content file holds at its root: one template object, or a scene's list of root objects.
#pragma once

namespace engine {

enum class ContentKind { Template, Scene };

}  // namespace engine
