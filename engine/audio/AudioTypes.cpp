// Registration of the audio folder's component and asset types.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
    // No message methods: messages reach game components only.
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioClip>("AudioClip");
    r.Register<AudioListener>("AudioListener");
}

}  // namespace engine
