// The simulated network: load bookkeeping by slot and generation, presentations, event delivery.
#include "packages/ads/AdsSystem.h"

#include <utility>

#include "engine/core/World.h"
#include "packages/ads/RewardedAd.h"

namespace ads {

namespace {
// Queues the outcome of each load and show and delivers it from OnFrameUpdate, loads first. A
// queued load names its advert by slot, generation and sequence, so it is skipped once the advert
// is gone or has started a newer load. A presentation carries copies of the handlers instead and
// can finish without its advert. Handlers may start loads and shows during delivery, so each walk
// covers only what was queued when it began.
constexpr double kTimeTolerance = 1e-6;  // float frame times do not add up exactly
constexpr uint64_t kFillSeedSalt = 0xad5u;
}  // namespace

// The fill generator takes its seed from the world's, so the same seed and the same order of loads
// repeat the same fills.
AdsSystem::AdsSystem(engine::World& world)
    : world_(world),
      config_(AdsConfig::Load(AdsConfig::PathFor(world.options()), world.log())),
      fill_(world.options().seed ^ kFillSeedSalt) {}

// Adverts can outlive the system, so their back pointers are cleared; freed slots hold null and
// are passed over.
AdsSystem::~AdsSystem() {
    for (Slot& s : slots_)
        if (s.advert) s.advert->system_ = nullptr;
}

void AdsSystem::Initialize(const std::string& appId) {
    ++initializations_;
    appId_ = appId;
    if (appId.empty()) {
        world_.log().Warning("ads: initialised with an empty application id; set appId in " +
                             AdsConfig::PathFor(world_.options()));
        return;
    }
    world_.log().Info("ads: initialised (app " + appId + ")");
}

// Applies the same test as DeliverLoads, because stale entries stay in the queue until the next
// delivery and its size would count them.
int AdsSystem::pendingLoads() const {
    int n = 0;
    for (const PendingLoad& p : loads_) {
        const Advert* a = Resolve(p.slot, p.generation);
        if (a && a->loadSequence_ == p.sequence) ++n;
    }
    return n;
}

void AdsSystem::Register(Advert& a) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // A reused slot keeps its generation, which Unregister already advanced when the slot was
    // freed.
    slots_[slot].advert = &a;
    a.slot_ = slot;
}

void AdsSystem::Unregister(Advert& a) {
    Slot& s = slots_[a.slot_];
    if (s.advert != &a) return;
    s.advert = nullptr;
    ++s.generation;  // its pending load is now stale
    freeSlots_.push_back(a.slot_);
}

Advert* AdsSystem::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    // A load queued for slot 3 at generation 0 finds nothing after that advert is dropped, even if
    // a new one takes slot 3, since the slot is then at generation 1.
    return s.generation == generation ? s.advert : nullptr;
}

void AdsSystem::StartLoad(Advert& a) {
    a.state_ = AdState::Loading;
    // Overwriting the sequence makes an earlier pending load of this advert stale, so only the
    // newest reports.
    a.loadSequence_ = nextSequence_++;
    bool fills = !a.adUnitId_.empty();
    // The outcome is settled now and reported later. Rates of 1 and 0 draw no random number; at
    // 0.25 a draw of 0.3 fails.
    if (fills && config_.fillRate < 1.0f) fills = config_.fillRate > 0.0f && fill_.Value() < config_.fillRate;
    loads_.push_back({a.slot_, slots_[a.slot_].generation, a.loadSequence_, world_.time().frameCount(),
                      world_.time().nowPrecise() + config_.loadLatency, fills});
}

// Handlers are copied here, so one added to the advert after this point is not called for this
// show.
void AdsSystem::StartShow(Advert& a) {
    auto p = std::make_unique<Presentation>();
    p->format = a.format_;
    p->adUnitId = a.adUnitId_;
    p->opening = a.OnAdOpening;
    p->failedToShow = a.OnAdFailedToShow;
    p->closed = a.OnAdClosed;
    // The cast relies on format_ being Rewarded only for RewardedAd objects.
    if (a.format_ == AdFormat::Rewarded) p->reward = static_cast<RewardedAd&>(a).OnUserEarnedReward;
    p->fails = !config_.showFailMessage.empty();
    p->failMessage = config_.showFailMessage;
    p->grant = config_.reward;
    // Recording the current frame holds the first event back to a later one, so no handler runs
    // inside the show call.
    p->lastFrame = world_.time().frameCount();
    a.state_ = AdState::Shown;
    const std::string what = std::string(FormatName(a.format_)) + " (unit " + a.adUnitId_ + ")";
    if (p->fails) {
        world_.log().Info("ads: " + what + " failed to show: " + p->failMessage);
    } else {
        (a.format_ == AdFormat::Interstitial ? interstitialsShown_ : rewardedShown_) += 1;
        world_.log().Info(std::string("ads: ") + FormatName(a.format_) + " shown (unit " + a.adUnitId_ + ")");
    }
    presentations_.push_back(std::move(p));
}

void AdsSystem::OnFrameUpdate(engine::World& world) {
    const uint64_t frame = world.time().frameCount();
    DeliverLoads(world, frame, world.time().nowPrecise());
    DeliverPresentations(world, frame);
}

void AdsSystem::DeliverLoads(engine::World& world, uint64_t frame, double now) {
    const size_t n = loads_.size();  // loads that handlers start wait for the next frame
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // Taken by value, since a handler may start a load and make the vector reallocate.
        const PendingLoad p = loads_[i];
        Advert* a = Resolve(p.slot, p.generation);
        if (!a || a->loadSequence_ != p.sequence) continue;  // dropped, or replaced by a newer load
        // The frame test makes even a zero latency wait for a later frame. With the tolerance, a
        // load due at 0.5 is delivered at 0.4999995.
        if (frame <= p.frame || now + kTimeTolerance < p.due) {
            loads_[kept++] = p;
            continue;
        }
        // Sequence and state are settled before the event is raised, so a handler that loads again
        // does not have its new values overwritten.
        a->loadSequence_ = 0;
        if (p.fills) {
            a->state_ = AdState::Loaded;
            a->OnAdLoaded.Raise(world, EventArgs{}, "OnAdLoaded");
        } else {
            a->state_ = AdState::FailedToLoad;
            const std::string message = a->adUnitId_.empty() ? "the ad unit id is empty; set it in " +
                                                                   AdsConfig::PathFor(world.options())
                                                             : config_.noFillMessage;
            world.log().Info(std::string("ads: ") + FormatName(a->format_) + " failed to load (unit " +
                             a->adUnitId_ + "): " + message);
            a->OnAdFailedToLoad.Raise(world, AdErrorEventArgs{message}, "OnAdFailedToLoad");
        }
        // `a` may be gone now: a handler can drop its own advert.
    }
    // Loads added by handlers move down behind the kept ones: with three at the start, one kept
    // and one added, index 3 moves to 1 and the size becomes 2.
    for (size_t i = n; i < loads_.size(); ++i)
        loads_[kept++] = loads_[i];
    loads_.resize(kept);
}

void AdsSystem::DeliverPresentations(engine::World& world, uint64_t frame) {
    const size_t n = presentations_.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        // The reference stays valid when a handler starts another show, because the vector holds
        // pointers and growing it does not move the presentation.
        Presentation& p = *presentations_[i];
        bool done = false;
        if (frame > p.lastFrame) {
            p.lastFrame = frame;
            // One step per frame: a rewarded advert opens, grants and closes over three frames, an
            // interstitial opens and closes over two, and a failing one ends at its first.
            const int step = p.step++;
            if (p.fails) {
                p.failedToShow.Raise(world, AdErrorEventArgs{p.failMessage}, "OnAdFailedToShow");
                done = true;
            } else if (step == 0) {
                p.opening.Raise(world, EventArgs{}, "OnAdOpening");
            } else if (step == 1 && p.format == AdFormat::Rewarded) {
                p.reward.Raise(world, p.grant, "OnUserEarnedReward");
            } else {
                p.closed.Raise(world, EventArgs{}, "OnAdClosed");
                done = true;
            }
        }
        // Positions [kept, i] hold ended presentations; the resize below drops them.
        if (!done) presentations_[kept++].swap(presentations_[i]);
    }
    for (size_t i = n; i < presentations_.size(); ++i)
        presentations_[kept++].swap(presentations_[i]);
    presentations_.resize(kept);
}

}  // namespace ads
