// An advert the user chooses to watch for a reward; when shown it opens, grants the reward and closes.
#pragma once
#include <string>
#include <utility>

#include "packages/ads/Advert.h"
#include "packages/ads/Reward.h"

namespace ads {

class RewardedAd final : public Advert {
public:
    RewardedAd(engine::World& world, std::string adUnitId)
        : Advert(world, std::move(adUnitId), AdFormat::Rewarded) {}

    AdEvent<Reward> OnUserEarnedReward;
};

}  // namespace ads
