// A standard allocator over ComponentPool, for the small arrays every scene object keeps (its list of
// components): a block of the pool instead of a heap chunk with its header and minimum size.
#pragma once
#include <cstddef>

#include "engine/core/ComponentPool.h"

namespace engine {

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ComponentPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { ComponentPool::Free(p, n * sizeof(T)); }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

}  // namespace engine
