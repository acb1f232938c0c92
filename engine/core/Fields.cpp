// Field copying and walking shared by Instantiate and content loading.
#include "engine/core/Fields.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
namespace {

// Flattens one Fields() call into a list in the order described, dropping the names. Each entry
// holds a raw address inside the visited object, so it is good only while that object stays alive
// and in place.
class Collect final : public FieldVisitor {
public:
    std::vector<FieldRef> fields;
    void Visit(const char*, const FieldRef& f) override { fields.push_back(f); }
};

// A field list borrowed for one call: instantiation copies and walks every component's fields, so the
// lists are kept between calls and allocate nothing once grown. Borrowed in a stack's order, so a
// nested walk (a record's fields, a callback that walks again) gets a list of its own.
class Borrowed {
public:
    Borrowed() {
        // Taking the list out of the pool, rather than sharing it, is what keeps a nested borrower
        // from clearing or growing the fields its caller is still looping over.
        std::vector<std::unique_ptr<Collect>>& pool = Pool();
        if (pool.empty()) {
            list_ = std::make_unique<Collect>();
        } else {
            list_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~Borrowed() {
        // Clearing keeps the vector's capacity but drops the addresses, so the next borrower
        // starts empty and without a new allocation.
        list_->fields.clear();
        Pool().push_back(std::move(list_));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    Collect& operator*() { return *list_; }
    Collect* operator->() { return list_.get(); }

private:
    static std::vector<std::unique_ptr<Collect>>& Pool() {
        // One pool per thread, so borrowing needs no lock.
        thread_local std::vector<std::unique_ptr<Collect>> pool;
        return pool;
    }
    std::unique_ptr<Collect> list_;
};

// Chooses by the kind of `from` alone and casts `to` unchecked, so both sides must describe the
// same type. Lists and records recurse down to plain values.
void CopyValue(const FieldRef& from, const FieldRef& to) {
    switch (from.kind) {
        case FieldKind::Bool:
            to.As<bool>() = from.As<bool>();
            break;
        case FieldKind::Int:
            // MakeFieldRef accepts any 32-bit integer type as Int, signed or not, so the four
            // bytes are copied without naming a type.
            std::memcpy(to.ptr, from.ptr, 4);
            break;
        case FieldKind::Float:
            to.As<float>() = from.As<float>();
            break;
        case FieldKind::Double:
            to.As<double>() = from.As<double>();
            break;
        case FieldKind::String:
            to.As<std::string>() = from.As<std::string>();
            break;
        case FieldKind::Vector2:
            to.As<Vector2>() = from.As<Vector2>();
            break;
        case FieldKind::Vector3:
            to.As<Vector3>() = from.As<Vector3>();
            break;
        case FieldKind::Vector4:
            to.As<Vector4>() = from.As<Vector4>();
            break;
        case FieldKind::Quaternion:
            to.As<Quaternion>() = from.As<Quaternion>();
            break;
        case FieldKind::Color:
            to.As<Color>() = from.As<Color>();
            break;
        case FieldKind::Color32:
            to.As<Color32>() = from.As<Color32>();
            break;
        case FieldKind::Rect:
            to.As<Rect>() = from.As<Rect>();
            break;
        case FieldKind::Enum:
            // Goes through int64_t, but the bits survive: a one-byte 200 is read as -56 and
            // written back as the same byte.
            to.SetEnum(from.GetEnum());
            break;
        case FieldKind::Ref:
            // Only the id is carried over, so both refs name the same target until someone
            // re-points the copy, for which ForEachRef gives access.
            to.AsRef().SetId(from.AsRef().id());
            break;
        case FieldKind::List: {
            size_t n = from.list->size(from.ptr);
            // Must come before any at(): growing may move the elements. A target of 5 copied from
            // 3 is cut to 3, and an empty source empties it.
            to.list->resize(to.ptr, n);
            for (size_t i = 0; i < n; ++i)
                CopyValue(from.list->at(from.ptr, i), to.list->at(to.ptr, i));
            break;
        }
        case FieldKind::Record: {
            Borrowed a, b;
            from.record->fields(from.ptr, *a);
            to.record->fields(to.ptr, *b);
            for (size_t i = 0; i < a->fields.size() && i < b->fields.size(); ++i)
                CopyValue(a->fields[i], b->fields[i]);
            break;
        }
    }
}

// The callback gets the ref itself and may change it. A list's size is read once before its loop,
// so the callback must not shrink that list.
void WalkRefs(const FieldRef& f, const std::function<void(RefBase&)>& fn) {
    if (f.kind == FieldKind::Ref) {
        fn(f.AsRef());
    } else if (f.kind == FieldKind::List) {
        size_t n = f.list->size(f.ptr);
        for (size_t i = 0; i < n; ++i)
            WalkRefs(f.list->at(f.ptr, i), fn);
    } else if (f.kind == FieldKind::Record) {
        Borrowed inner;
        f.record->fields(f.ptr, *inner);
        for (const FieldRef& g : inner->fields)
            WalkRefs(g, fn);
    }
}

}  // namespace

int64_t FieldRef::GetEnum() const {
    switch (enumInfo->size) {
        case 1:
            return *static_cast<int8_t*>(ptr);
        case 2:
            return *static_cast<int16_t*>(ptr);
        case 8:
            return *static_cast<int64_t*>(ptr);
        default:
            return *static_cast<int32_t*>(ptr);
    }
}

// Keeps only the low bytes that fit, with no range check: 300 stored in a one-byte enumeration
// becomes 44.
void FieldRef::SetEnum(int64_t v) const {
    switch (enumInfo->size) {
        case 1:
            *static_cast<int8_t*>(ptr) = static_cast<int8_t>(v);
            break;
        case 2:
            *static_cast<int16_t*>(ptr) = static_cast<int16_t>(v);
            break;
        case 8:
            *static_cast<int64_t*>(ptr) = v;
            break;
        default:
            *static_cast<int32_t*>(ptr) = static_cast<int32_t>(v);
            break;
    }
}

// Pairs fields by position, not by name, so both components must describe theirs in the same
// order.
void CopyFields(Component& from, Component& to) {
    Borrowed a, b;
    from.Fields(*a);
    to.Fields(*b);
    // If one side describes fewer fields, the surplus on the other is left untouched.
    const size_t n = std::min(a->fields.size(), b->fields.size());
    for (size_t i = 0; i < n; ++i)
        CopyValue(a->fields[i], b->fields[i]);
}

void ForEachRef(Component& c, const std::function<void(RefBase&)>& fn) {
    Borrowed all;
    // The top-level fields are gathered before the first callback runs, so `c` must outlive the
    // whole walk.
    c.Fields(*all);
    for (const FieldRef& f : all->fields)
        WalkRefs(f, fn);
}

}  // namespace engine
