// An ordered set of objects keyed by creation sequence: append, remove and first-live in O(log n).
// Removal leaves a hole that iteration skips; Compact() closes the holes between phases.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class ObjectIndex {
public:
    struct Entry {
        uint64_t sequence;
        T* item;  // null once removed
    };

    void Add(uint64_t sequence, T* item) {
        // Growing by half, not double: a world holds several of these per object, and their unused
        // tails are most of what the indices cost.
        if (entries_.size() == entries_.capacity())
            entries_.reserve(entries_.size() + entries_.size() / 2 + 4);
        if (entries_.empty() || entries_.back().sequence < sequence) {
            entries_.push_back({sequence, item});
        } else {
            auto it = std::lower_bound(entries_.begin(), entries_.end(), sequence,
                                       [](const Entry& e, uint64_t s) { return e.sequence < s; });
            if (it != entries_.end() && it->sequence == sequence) {
                if (!it->item) --holes_;
                it->item = item;
                ++live_;
                return;
            }
            size_t pos = static_cast<size_t>(it - entries_.begin());
            entries_.insert(it, {sequence, item});
            if (pos <= first_) first_ = pos;
        }
        ++live_;
    }

    void Remove(uint64_t sequence) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), sequence,
                                   [](const Entry& e, uint64_t s) { return e.sequence < s; });
        if (it == entries_.end() || it->sequence != sequence || !it->item) return;
        it->item = nullptr;
        --live_;
        ++holes_;
        if (it - entries_.begin() == static_cast<long>(first_)) AdvanceFirst();
    }

    T* First() const { return first_ < entries_.size() ? entries_[first_].item : nullptr; }
    size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    // Raw entries, holes included; safe to walk by index while items are added or removed.
    const std::vector<Entry>& entries() const { return entries_; }
    size_t EntryCount() const { return entries_.size(); }
    T* At(size_t i) const { return entries_[i].item; }

    void Compact() {
        if (holes_ == 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
        holes_ = 0;
        first_ = 0;
    }
    bool NeedsCompaction() const { return holes_ > 16 && holes_ > live_ / 2; }
    void Clear() {
        entries_.clear();
        live_ = holes_ = first_ = 0;
    }

private:
    void AdvanceFirst() {
        while (first_ < entries_.size() && !entries_[first_].item)
            ++first_;
    }
    std::vector<Entry> entries_;
    size_t live_ = 0;
    size_t holes_ = 0;
    size_t first_ = 0;
};

}  // namespace engine
