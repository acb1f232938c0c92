// Stable-address storage for many objects of one type, in contiguous chunks (internal to
// engine/physics): objects made one after another sit side by side, so passes over them stay in cache.
#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

template <class T, size_t kChunk = 128>
class ChunkPool {
public:
    ChunkPool() = default;
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    template <class... Args>
    T* Make(Args&&... args) {
        if (free_.empty()) Grow();
        void* slot = free_.back();
        free_.pop_back();
        return new (slot) T(std::forward<Args>(args)...);
    }
    // Every object must be freed before the pool goes.
    void Free(T* p) {
        p->~T();
        free_.push_back(p);
    }

private:
    struct Slot {
        alignas(T) std::byte bytes[sizeof(T)];
    };
    struct Chunk {
        Slot slots[kChunk];
    };
    void Grow() {
        chunks_.push_back(std::make_unique<Chunk>());
        // Handed out from the front of the chunk first.
        for (size_t i = kChunk; i-- > 0;)
            free_.push_back(&chunks_.back()->slots[i]);
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<void*> free_;
};

}  // namespace engine
