// A full-screen advert shown between games: load it, ask whether it has loaded, show it.
#pragma once
#include <string>
#include <utility>

#include "packages/ads/Advert.h"

namespace ads {

class InterstitialAd final : public Advert {
public:
    InterstitialAd(engine::World& world, std::string adUnitId)
        : Advert(world, std::move(adUnitId), AdFormat::Interstitial) {}
};

}  // namespace ads
