// Ignored collider pairs, with a partner list per collider for quick "has any" checks and clean-up.
#include "engine/physics/internal/IgnoreSet.h"

#include <algorithm>

namespace engine {

// The pair key is ordered, so (a, b) and (b, a) are the same entry. Returning early on a repeat
// keeps duplicates out of the partner lists.
bool IgnoreSet::Set(ObjectId a, ObjectId b, bool ignore) {
    const uint64_t ka = Key(a), kb = Key(b);
    const Pair p = PairKey(ka, kb);
    if (ignore) {
        if (!pairs_.insert(p).second) return false;
        partners_[ka].push_back(kb);
        partners_[kb].push_back(ka);
        return true;
    }
    if (pairs_.erase(p) == 0) return false;
    auto drop = [this](uint64_t from, uint64_t partner) {
        auto it = partners_.find(from);
        if (it == partners_.end()) return;
        std::erase(it->second, partner);
        // Any() only tests whether a list exists, so an empty one must go.
        if (it->second.empty()) partners_.erase(it);
    };
    drop(ka, kb);
    drop(kb, ka);
    return true;
}

std::vector<ObjectId> IgnoreSet::Forget(ObjectId a) {
    std::vector<ObjectId> out;
    const uint64_t ka = Key(a);
    auto it = partners_.find(ka);
    if (it == partners_.end()) return out;
    // Moved out first, because erasing the entry destroys its list. With pairs {1, 2} and {1, 3},
    // forgetting 1 returns 2 and 3 and removes 1 from both their lists.
    const std::vector<uint64_t> partners = std::move(it->second);
    partners_.erase(it);
    for (uint64_t kb : partners) {
        pairs_.erase(PairKey(ka, kb));
        out.push_back(Id(kb));
        auto jt = partners_.find(kb);
        if (jt == partners_.end()) continue;
        std::erase(jt->second, ka);
        if (jt->second.empty()) partners_.erase(jt);
    }
    return out;
}

}  // namespace engine
