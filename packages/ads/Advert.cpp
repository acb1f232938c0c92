// An advert object: registration with its world's ads system, and the calls it forwards there.
#include "packages/ads/Advert.h"

#include <utility>

#include "engine/core/World.h"
#include "packages/ads/AdsSystem.h"

namespace ads {

Advert::Advert(engine::World& world, std::string adUnitId, AdFormat format)
    : system_(&world.System<AdsSystem>()), adUnitId_(std::move(adUnitId)), format_(format) {
    system_->Register(*this);
}

Advert::~Advert() {
    if (system_) system_->Unregister(*this);
}

void Advert::LoadAd(const AdRequest&) {
    if (system_) system_->StartLoad(*this);
}

void Advert::Show() {
    if (system_ && state_ == AdState::Loaded) system_->StartShow(*this);
}

}  // namespace ads
