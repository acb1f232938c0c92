// The SDK's entry point: initialise with the application id; the ids themselves are settings.
//
//   ads::MobileAds::Initialize(world(), ads::MobileAds::Settings(world()).appId);
#pragma once
#include <string>

#include "packages/ads/AdsConfig.h"

namespace engine {
class World;
}

namespace ads {

class MobileAds {
public:
    static void Initialize(engine::World& world, const std::string& appId);
    // The ads settings of this world (content/settings/ads.json).
    static const AdsConfig& Settings(engine::World& world);
};

}  // namespace ads
