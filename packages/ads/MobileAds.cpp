// The SDK entry point, forwarding to the world's ads system.
#include "packages/ads/MobileAds.h"

#include "engine/core/World.h"
#include "packages/ads/AdsSystem.h"

namespace ads {

void MobileAds::Initialize(engine::World& world, const std::string& appId) {
    world.System<AdsSystem>().Initialize(appId);
}

const AdsConfig& MobileAds::Settings(engine::World& world) {
    return world.System<AdsSystem>().config();
}

}  // namespace ads
