// ColliderFilter: a non-owning reference to a yes/no question about a collider, for queries that pass
// some colliders by (a shot passing through its own craft). Made from any callable; it refers to that
// callable, which must outlive the query, so pass a lambda straight into the call.
#pragma once
#include <type_traits>

namespace engine {

class Collider;

class ColliderFilter {
public:
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<bool, const F&, const Collider&> &&
                                                !std::is_same_v<std::decay_t<F>, ColliderFilter>>>
    ColliderFilter(const F& f)  // NOLINT(google-explicit-constructor): lambdas convert in calls
        : target_(&f),
          call_([](const void* t, const Collider& c) -> bool { return (*static_cast<const F*>(t))(c); }) {}

    bool operator()(const Collider& c) const { return call_(target_, c); }

private:
    const void* target_;
    bool (*call_)(const void*, const Collider&);
};

}  // namespace engine
