// Size-class slabs behind the operator new and delete of components and scene objects.
#include "engine/core/ComponentPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace engine {

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;  // freed blocks, most recent first
    char* next = nullptr;       // unused tail of the newest slab
    char* end = nullptr;
};

// The start of every slab: which pool it belongs to. Blocks follow.
struct SlabHeader {
    Arena* arena;
};

struct Arena {
    SizeClass classes[ComponentPool::kLargest / ComponentPool::kGranule];
    std::vector<void*> slabs;
    std::size_t liveBlocks = 0;
    std::size_t freeBytes = 0;  // in its slabs, not handed out
    bool orphaned = false;      // its world is gone: the arena goes when its last block does

    ~Arena() {
        for (void* s : slabs)
            std::free(s);
    }
};

namespace {

constexpr std::size_t kHeaderBytes = ComponentPool::kGranule;
static_assert(sizeof(SlabHeader) <= kHeaderBytes);

std::size_t totalFree = 0;

// Never destroyed, as the object table: components in static storage may be freed after every
// other static is gone.
Arena& shared() {
    static Arena* a = new Arena;
    return *a;
}

thread_local Arena* current = nullptr;  // null: the shared arena

std::size_t ClassIndex(std::size_t size) {
    return (size + ComponentPool::kGranule - 1) / ComponentPool::kGranule - 1;
}

std::size_t BlockBytes(std::size_t index) {
    return (index + 1) * ComponentPool::kGranule;
}

Arena* ArenaOf(void* block) {
    const auto slab = reinterpret_cast<std::uintptr_t>(block) & ~(ComponentPool::kSlabBytes - 1);
    return reinterpret_cast<SlabHeader*>(slab)->arena;
}

void Release(Arena* a) {
    totalFree -= a->freeBytes;
    delete a;
}

void AddFree(Arena& a, std::size_t bytes) {
    a.freeBytes += bytes;
    totalFree += bytes;
}

void TakeFree(Arena& a, std::size_t bytes) {
    a.freeBytes -= bytes;
    totalFree -= bytes;
}

}  // namespace

ComponentPool::ComponentPool() : arena_(kPooled ? new Arena : nullptr) {}

ComponentPool::~ComponentPool() {
    if (!arena_) return;
    if (arena_->liveBlocks == 0) {
        Release(arena_);
    } else {
        arena_->orphaned = true;
    }
}

ComponentPool::Use::Use(ComponentPool* pool) : previous_(current) {
    current = pool ? pool->arena_ : nullptr;
}

ComponentPool::Use::~Use() {
    current = previous_;
}

void* ComponentPool::Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Arena& a = current ? *current : shared();
    const std::size_t index = ClassIndex(size), block = BlockBytes(index);
    SizeClass& c = a.classes[index];
    if (FreeBlock* f = c.free) {
        c.free = f->next;
        TakeFree(a, block);
        ++a.liveBlocks;
        return f;
    }
    if (c.end - c.next < static_cast<std::ptrdiff_t>(block)) {
        a.slabs.reserve(a.slabs.size() + 1);  // the one step that may throw, before anything changed
        void* slab = std::aligned_alloc(kSlabBytes, kSlabBytes);
        if (!slab) throw std::bad_alloc();
        a.slabs.push_back(slab);
        new (slab) SlabHeader{&a};
        // The tail of the old slab that no block fits into stays unused.
        TakeFree(a, static_cast<std::size_t>(c.end - c.next));
        c.next = static_cast<char*>(slab) + kHeaderBytes;
        c.end = static_cast<char*>(slab) + kSlabBytes;
        AddFree(a, kSlabBytes - kHeaderBytes);
    }
    void* result = c.next;
    c.next += block;
    TakeFree(a, block);
    ++a.liveBlocks;
    return result;
}

void ComponentPool::Free(void* block, std::size_t size) {
    if (!block) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Arena* a = ArenaOf(block);
    const std::size_t index = ClassIndex(size);
    SizeClass& c = a->classes[index];
    c.free = new (block) FreeBlock{c.free};
    AddFree(*a, BlockBytes(index));
    if (--a->liveBlocks == 0 && a->orphaned) Release(a);
}

std::size_t ComponentPool::FreeBytes() {
    return totalFree;
}

}  // namespace engine
