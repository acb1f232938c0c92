// A transform's children, in order. Most objects are leaves, so a childless transform holds one null
// pointer here rather than an empty vector's three.
#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

class Transform;

class ChildList {
public:
    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    const std::vector<Transform*>& view() const { return items_ ? *items_ : Empty(); }
    auto begin() const { return view().begin(); }
    auto end() const { return view().end(); }
    size_t size() const { return items_ ? items_->size() : 0; }
    Transform* operator[](size_t i) const { return (*items_)[i]; }

    void push_back(Transform* child) {
        if (!items_) items_ = std::make_unique<std::vector<Transform*>>();
        items_->push_back(child);
    }
    void erase(Transform* child) {
        if (items_) std::erase(*items_, child);
    }
    void clear() { items_.reset(); }

private:
    static const std::vector<Transform*>& Empty() {
        static const std::vector<Transform*> none;
        return none;
    }
    std::unique_ptr<std::vector<Transform*>> items_;
};

}  // namespace engine
