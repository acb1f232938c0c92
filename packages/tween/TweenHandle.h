// A started tween, for setting it up in the same call: from, relative, delay, ease, completion callbacks.
//
//   tween::Tween::RotateLocalX(*part, -angle, 6).Relative().Delay(3).WithEase(tween::Ease::InOutBack)
//       .OnComplete(*this, &Halvern_SwitchEngine_01::HalvernReactorAnimEnd);
//
// A handle is a small value (system, slot, generation). Once its tween has ended or been taken over,
// every call on it does nothing. Keep it for the duration of one call; to ask about a tween later use
// Tween::IsTweening.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

#include "packages/tween/Ease.h"

namespace engine {
class Component;
}

namespace tween {

class TweenSystem;

class TweenHandle {
public:
    TweenHandle() = default;

    // Starts from v instead of the current value; the object is set to v at once, before any delay.
    TweenHandle& From(float v);
    // The target given at the start is an offset from the value the object had at the call.
    TweenHandle& Relative();
    // Leaves the object untouched for `seconds` of game time; the duration counts after it.
    TweenHandle& Delay(float seconds);
    TweenHandle& WithEase(Ease ease);

    // Calls receiver.*method() once when the tween reaches its target, after callbacks added before it.
    // The receiver is held by Ref: when it has been destroyed by then, its callback is skipped.
    template <class T>
    requires std::is_base_of_v<engine::Component, T> TweenHandle& OnComplete(T& receiver,
                                                                             void (T::*method)()) {
        return AddCallback(receiver, [method](engine::Component& c) { (static_cast<T&>(c).*method)(); });
    }
    // As above with any callable taking the receiver: fn(T&).
    template <class T, class F>
    requires std::is_base_of_v<engine::Component, T> && std::is_invocable_v<F&, T&> TweenHandle& OnComplete(
        T& receiver, F fn) {
        return AddCallback(receiver,
                           [fn = std::move(fn)](engine::Component& c) mutable { fn(static_cast<T&>(c)); });
    }

    // True while the tween runs (delay included).
    bool IsRunning() const;
    // Stops the tween where it is; its callbacks are dropped.
    void Cancel();

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t slot, uint32_t generation)
        : system_(system), slot_(slot), generation_(generation) {}
    TweenHandle& AddCallback(engine::Component& receiver, std::function<void(engine::Component&)> fn);

    TweenSystem* system_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace tween
