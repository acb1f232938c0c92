// Where an advert object is in its life: created, loading, loaded, failed to load, or shown.
#pragma once
#include <cstdint>

namespace ads {

enum class AdState : uint8_t { Idle, Loading, Loaded, FailedToLoad, Shown };

}  // namespace ads
