// The colliders of one body, in the order they joined (internal to engine/physics). Most bodies have
// one, so the first sits inline and only more go to the heap.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

struct ColliderState;

class ColliderList {
public:
    ColliderList() = default;
    ColliderList(const ColliderList&) = delete;
    ColliderList& operator=(const ColliderList&) = delete;
    ~ColliderList() {
        if (capacity_ > 1) delete[] many_;
    }

    ColliderState* const* begin() const { return capacity_ > 1 ? many_ : &one_; }
    ColliderState* const* end() const { return begin() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    void push_back(ColliderState* c) {
        if (size_ == capacity_) Grow();
        Data()[size_++] = c;
    }
    // Keeps the order of the others.
    void erase(ColliderState* c) {
        ColliderState** d = Data();
        ColliderState** at = std::find(d, d + size_, c);
        if (at == d + size_) return;
        std::copy(at + 1, d + size_, at);
        --size_;
    }

private:
    ColliderState** Data() { return capacity_ > 1 ? many_ : &one_; }
    void Grow() {
        const uint32_t capacity = capacity_ * 2;
        auto** grown = new ColliderState*[capacity];
        std::copy(begin(), end(), grown);
        if (capacity_ > 1) delete[] many_;
        many_ = grown;
        capacity_ = capacity;
    }

    union {
        ColliderState* one_ = nullptr;  // while capacity_ is 1
        ColliderState** many_;
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;
};

}  // namespace engine
