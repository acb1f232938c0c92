// Type lookup by content name.
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

// Maps content names to type descriptions that live elsewhere, in one process-wide instance built
// on first use; Add fills the map, Find looks names up, and ResetClassState runs the hooks of the
// types All() lists.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry r;
    return r;
}

void TypeRegistry::Add(TypeInfo& info, std::string contentName) {
    if (!info.registered || info.contentName != contentName) {
        // Drops the old key, or Find would still answer to the former name.
        if (info.registered) byName_.erase(info.contentName);
        info.contentName = contentName;
        info.registered = true;
    }
    byName_[std::move(contentName)] = &info;
}

const TypeInfo* TypeRegistry::Find(std::string_view contentName) const {
    auto it = byName_.find(std::string(contentName));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : byName_)
        out.push_back(t);
    // Hash map order is unspecified; sorting makes the reset order repeatable.
    std::sort(out.begin(), out.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->contentName < b->contentName; });
    return out;
}

void TypeRegistry::ResetClassState() const {
    for (const TypeInfo* t : All())
        if (t->resetClassState) t->resetClassState();
}

}  // namespace engine
