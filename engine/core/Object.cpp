// Generation-checked object table behind Ref.
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

using Slot = ObjectTable::Slot;

struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: ids with index 0 are null
    std::vector<uint32_t> free;
    size_t live = 0;
};

// Never destroyed: objects held in static storage may outlive every other static, and their
// destructors still free their slots.
Table& table() {
    static Table* t = new Table;
    return *t;
}

}  // namespace

Object::Object() : id_(ObjectTable::Add(this)) {}

Object::~Object() {
    ObjectTable::Remove(id_);
}

ObjectId ObjectTable::Add(Object* object) {
    Table& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        slots_ = t.slots.data();
        slotCount_ = static_cast<uint32_t>(t.slots.size());
    }
    t.slots[index].object = object;
    ++t.live;
    return ObjectId{index, t.slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    Table& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(id.index);
    --t.live;
}

size_t ObjectTable::LiveCount() {
    return table().live;
}

}  // namespace engine
