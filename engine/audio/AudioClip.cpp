// Clips take their length from their decoded samples.
#include "engine/audio/AudioClip.h"

namespace engine {

void AudioClip::SetData(std::shared_ptr<const AudioClipData> data) {
    data_ = std::move(data);
    if (!data_) return;
    length = static_cast<float>(data_->seconds());
    frequency = data_->frequency;
    channels = data_->channels;
}

}  // namespace engine
