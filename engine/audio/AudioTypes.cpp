// Registration of the audio folder's component and asset types.
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) { (void)r; }

}  // namespace engine
