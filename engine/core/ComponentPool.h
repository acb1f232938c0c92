// Storage of components and scene objects by size. Each world has a pool of its own, and templates
// (and anything made outside a world) share one: every size class (16-byte steps up to 512 bytes)
// hands out blocks from slabs of its own pool, so what a world creates together (its transforms, the
// behaviours of one type) lies side by side in creation order, whatever other worlds left behind in
// the heap, and a frame's hook pass walks memory in one direction.
//
// Blocks never move. Like the object table, the pools serve one thread. Freed blocks go back to the
// pool and class they came from (the slab they lie in knows its pool) and are reused first. A world's
// slabs go back to the heap when the world is gone and the last of its blocks is freed; the shared
// pool keeps its slabs for the life of the process. Sanitizer builds allocate each block on the heap
// instead, so that a use after free is still caught.
#pragma once
#include <cstddef>

// AddressSanitizer builds (GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define KOSMARA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOSMARA_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

class ComponentPool {
public:
#if defined(KOSMARA_ADDRESS_SANITIZER)
    static constexpr bool kPooled = false;  // every block on the heap, where the sanitizer sees it
#else
    static constexpr bool kPooled = true;
#endif

    // A world's pool. Destroying it while blocks of it are still alive leaves their slabs in place
    // until the last one is freed.
    ComponentPool();
    ~ComponentPool();
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;

    // Makes `pool` (null: the shared pool) the one Allocate takes from on this thread, for the
    // lifetime of the scope.
    class Use {
    public:
        explicit Use(ComponentPool* pool);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        struct Arena* previous_;
    };

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);

    // Bytes held in slabs but not handed out, over all pools: heap figures minus this are the bytes
    // in use.
    static std::size_t FreeBytes();

    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 512;  // larger blocks go to the heap
    // Slabs are aligned to their size, so a block finds its slab (and the slab its pool) from its
    // address alone.
    static constexpr std::size_t kSlabBytes = 32 * 1024;

private:
    struct Arena* arena_;
};

}  // namespace engine
