// An advert event and its handlers. The ads system raises it in the update phase, on the game thread.
//
//   rewardedAd->OnAdLoaded.Add(*this, &AdmobAdsCalling::HandleRewardedAdLoaded);
//
// A handler bound to a component holds it by Ref and is skipped once the component has been
// destroyed; an exception in it becomes an error line naming the component. Handlers run in the
// order they were added; one added while the event is being raised runs from the next time.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace ads {

template <class Args>
class AdEvent {
public:
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    void Add(T& receiver, void (T::*handler)(const Args&)) {
        handlers_.push_back(
            {engine::Ref<engine::Component>(receiver), true,
             [handler](engine::Component* c, const Args& a) { (static_cast<T*>(c)->*handler)(a); }});
    }
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    void Add(T& receiver, void (T::*handler)()) {
        handlers_.push_back(
            {engine::Ref<engine::Component>(receiver), true,
             [handler](engine::Component* c, const Args&) { (static_cast<T*>(c)->*handler)(); }});
    }
    // A handler that is not a component (tests, the runner); whatever it captures must outlive it.
    void Add(std::function<void(const Args&)> fn) {
        handlers_.push_back({{}, false, [fn = std::move(fn)](engine::Component*, const Args& a) { fn(a); }});
    }
    AdEvent& operator+=(std::function<void(const Args&)> fn) {
        Add(std::move(fn));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    // Calls every handler in order; a failing one becomes an error line and the next still runs.
    void Raise(engine::World& world, const Args& args, const char* eventName) const {
        // A copy: a handler may drop the advert that owns this event.
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& h : handlers) {
            if (h.bound) {
                engine::Component* c = h.receiver.get();
                if (!c) continue;
                engine::CallGuarded(*c, eventName, [&] { h.fn(c, args); });
                continue;
            }
            try {
                h.fn(nullptr, args);
            } catch (const std::exception& e) {
                world.log().Error(std::string("ads: a handler of ") + eventName + " failed: " + e.what());
            }
        }
    }

private:
    struct Handler {
        engine::Ref<engine::Component> receiver;
        bool bound = false;
        std::function<void(engine::Component*, const Args&)> fn;
    };
    std::vector<Handler> handlers_;
};

}  // namespace ads
