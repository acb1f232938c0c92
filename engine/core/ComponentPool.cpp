// Size-class slabs behind Component's operator new and delete.
#include "engine/core/ComponentPool.h"

#include <new>

namespace engine {
namespace {

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;  // freed blocks, most recent first
    char* next = nullptr;       // unused tail of the newest slab
    char* end = nullptr;
};

struct Pool {
    SizeClass classes[ComponentPool::kLargest / ComponentPool::kGranule];
    std::size_t freeBytes = 0;
};

// Never destroyed, as the object table: components in static storage may be freed after every
// other static is gone.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}

std::size_t ClassIndex(std::size_t size) {
    return (size + ComponentPool::kGranule - 1) / ComponentPool::kGranule - 1;
}

std::size_t BlockBytes(std::size_t index) {
    return (index + 1) * ComponentPool::kGranule;
}

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    Pool& p = pool();
    const std::size_t index = ClassIndex(size), block = BlockBytes(index);
    SizeClass& c = p.classes[index];
    if (FreeBlock* f = c.free) {
        c.free = f->next;
        p.freeBytes -= block;
        return f;
    }
    if (c.next == c.end) {
        const std::size_t slab = kSlabBytes / block * block;
        c.next = static_cast<char*>(::operator new(slab));
        c.end = c.next + slab;
        p.freeBytes += slab;
    }
    void* result = c.next;
    c.next += block;
    p.freeBytes -= block;
    return result;
}

void ComponentPool::Free(void* block, std::size_t size) {
    if (!block) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    const std::size_t index = ClassIndex(size);
    SizeClass& c = p.classes[index];
    c.free = new (block) FreeBlock{c.free};
    p.freeBytes += BlockBytes(index);
}

std::size_t ComponentPool::FreeBytes() {
    return pool().freeBytes;
}

}  // namespace engine
