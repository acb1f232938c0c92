// Base of everything a Ref can point at: scene objects, components and assets.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/ObjectId.h"

namespace engine {

struct TypeInfo;

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    virtual const TypeInfo& type() const = 0;
    // The name used in diagnostics and content references.
    virtual std::string DisplayName() const { return {}; }

private:
    ObjectId id_;
};

// The process-wide table of live objects. A slot's generation grows each time it is freed, so an
// id taken before the object died never resolves to whatever reuses the slot.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Inline: every Ref read comes here, many times a frame. Slot 0 stays empty, so a null id reads
    // as null without a test of its own.
    static Object* Resolve(ObjectId id) {
        if (id.index >= slotCount_) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    static size_t LiveCount();

private:
    // The table's slots as Add last left them (constant-initialised, so valid before any static
    // constructor runs).
    static inline const Slot* slots_ = nullptr;
    static inline uint32_t slotCount_ = 0;
};

}  // namespace engine
