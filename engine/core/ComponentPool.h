// Storage of components by size. Every size class (16-byte steps up to 512 bytes) hands out blocks
// from slabs of its own, so the components a scene creates together (its transforms, the behaviours
// of one type) lie side by side, and a frame's hook pass walks memory in one direction instead of
// hopping across the heap between objects, names and index entries.
//
// Like the object table, it serves one thread. Freed blocks go back to their class and are reused
// first; slabs are kept for the life of the process. Sanitizer builds allocate each component on the
// heap instead, so that a use after free is still caught.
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
    static constexpr bool kPooled = false;  // every component on the heap, where the sanitizer sees it
#else
    static constexpr bool kPooled = true;
#endif

    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);

    // Bytes held in slabs but not handed out: heap figures minus this are the bytes in use.
    static std::size_t FreeBytes();

    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 512;  // larger components go to the heap
    static constexpr std::size_t kSlabBytes = 64 * 1024;
};

}  // namespace engine
