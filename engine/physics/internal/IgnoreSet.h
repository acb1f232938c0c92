// The collider pairs IgnoreCollision switched off, keyed by object id so that a pair outlives disabling
// but never carries over to another collider that reuses a slot (internal to engine/physics).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {

class IgnoreSet {
public:
    // Returns whether the set changed.
    bool Set(ObjectId a, ObjectId b, bool ignore);
    bool Contains(ObjectId a, ObjectId b) const {
        return !pairs_.empty() && pairs_.count(PairKey(Key(a), Key(b))) != 0;
    }
    bool Any(ObjectId a) const { return partners_.count(Key(a)) != 0; }
    // Drops every pair of a collider that is gone; returns its former partners.
    std::vector<ObjectId> Forget(ObjectId a);
    bool empty() const { return pairs_.empty(); }

private:
    static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
    static ObjectId Id(uint64_t key) {
        return ObjectId{static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key)};
    }
    struct Pair {
        uint64_t lo, hi;
        friend bool operator==(const Pair&, const Pair&) = default;
    };
    struct PairHash {
        size_t operator()(const Pair& p) const {
            return std::hash<uint64_t>()(p.lo * 0x9E3779B97F4A7C15ull ^ p.hi);
        }
    };
    static Pair PairKey(uint64_t a, uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

    std::unordered_set<Pair, PairHash> pairs_;
    std::unordered_map<uint64_t, std::vector<uint64_t>> partners_;
};

}  // namespace engine
