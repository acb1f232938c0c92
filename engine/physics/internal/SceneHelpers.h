// Small helpers the PhysicsScene source files share: pose keys that notice a write anywhere on a
// transform chain, Bullet poses of transforms, and prefetching in the per-body passes.
#pragma once
#include <LinearMath/btTransform.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"

namespace engine::scene {

// ---- Pose keys: a hash of every (transform, version) on a chain, to notice writes anywhere on it.

inline uint64_t Mix(uint64_t h, const Transform* t) {
    uint64_t x =
        h ^ (reinterpret_cast<uintptr_t>(t) * 0x9E3779B97F4A7C15ull) ^ (t->version() * 0xD6E8FEB86659FD93ull);
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ull;
    x ^= x >> 32;
    return x;
}

// From t up to (not including) `stop`, or to the root when stop is null; `reached` says whether stop
// lies on the chain.
inline uint64_t ChainKey(const Transform* t, const Transform* stop, bool& reached) {
    uint64_t h = 0x243F6A8885A308D3ull;
    for (; t; t = t->parent()) {
        if (t == stop) {
            reached = true;
            return h;
        }
        h = Mix(h, t);
    }
    reached = stop == nullptr;
    return h;
}

inline uint64_t ChainKey(const Transform* t) {
    bool reached;
    return ChainKey(t, nullptr, reached);
}

inline btTransform PoseOf(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// Passes over many bodies wait on memory; asking early for what comes next hides much of it: the
// states two rounds ahead, what the states one round ahead point to.
inline constexpr size_t kAhead = 4;
template <class T, class F>
void PrefetchAhead(const std::vector<T*>& list, size_t i, F&& pointees) {
    if (i + 2 * kAhead < list.size()) __builtin_prefetch(list[i + 2 * kAhead]);
    if (i + kAhead < list.size()) pointees(*list[i + kAhead]);
}
inline void PrefetchPointees(const BodyState& b) {
    __builtin_prefetch(b.rb);
    __builtin_prefetch(b.transform);
    __builtin_prefetch(b.body);
}

}  // namespace engine::scene
