// Setting up a started tween through its handle; every call checks the slot's generation first.
#include "packages/tween/TweenHandle.h"

#include <utility>

#include "packages/tween/TweenSystem.h"

namespace tween {

using engine::Transform;

// Edits a running tween in place, finding its entry by slot and generation on each call. With no
// system or no matching entry the setters change nothing but still return the handle, so a chain
// of calls needs no checks.
TweenHandle& TweenHandle::From(float v) {
    if (!system_) return *this;
    if (TweenSystem::Entry* e = system_->Find(slot_, generation_)) {
        e->from = v;
        // Written at once, so after From(90) the object already stands at 90 before the tween
        // advances.
        if (Transform* t = e->target.get()) system_->Write(*t, *e, v);
    }
    return *this;
}

TweenHandle& TweenHandle::Relative() {
    if (!system_) return *this;
    if (TweenSystem::Entry* e = system_->Find(slot_, generation_)) e->relative = true;
    return *this;
}

TweenHandle& TweenHandle::Delay(float seconds) {
    if (!system_) return *this;
    // A negative or NaN delay fails the comparison and becomes 0.
    if (TweenSystem::Entry* e = system_->Find(slot_, generation_)) e->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::WithEase(Ease ease) {
    if (!system_) return *this;
    if (TweenSystem::Entry* e = system_->Find(slot_, generation_)) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::AddCallback(engine::Component& receiver,
                                      std::function<void(engine::Component&)> fn) {
    if (!system_) return *this;
    if (TweenSystem::Entry* e = system_->Find(slot_, generation_))
        e->callbacks.push_back({engine::Ref<engine::Component>(receiver), std::move(fn)});
    return *this;
}

bool TweenHandle::IsRunning() const {
    return system_ && system_->Find(slot_, generation_) != nullptr;
}

void TweenHandle::Cancel() {
    // Release receives only the slot, so the generation must match first; otherwise an old handle
    // could end a newer tween in the same slot.
    if (system_ && system_->Find(slot_, generation_)) system_->Release(slot_);
}

}  // namespace tween
