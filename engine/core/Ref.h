// Weak, generation-checked handle to an engine object: the only way to keep a reference across calls.
#pragma once
#include <cstddef>
#include <string>
#include <type_traits>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Object.h"

namespace engine {

// Untyped part of a Ref, so content loading and Instantiate's remapping can treat every Ref alike.
class RefBase {
public:
    ObjectId id() const { return id_; }
    void SetId(ObjectId id) { id_ = id; }
    Object* GetObject() const { return ObjectTable::Resolve(id_); }
    bool IsSet() const { return !id_.IsNull(); }

protected:
    RefBase() = default;
    explicit RefBase(ObjectId id) : id_(id) {}
    ObjectId id_;
};

[[noreturn]] void ThrowNullReference(const char* typeName);

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    Ref(T& target) : RefBase(static_cast<const Object&>(target).id()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : RefBase(other.id()) {}

    // Null when unset or when the target has been destroyed.
    T* get() const { return static_cast<T*>(GetObject()); }
    explicit operator bool() const { return GetObject() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    // A Ref of a derived type when the target is one, else empty.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(GetObject()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& Deref() const {
        T* p = get();
        if (!p) ThrowNullReference(T::StaticType().name);
        return *p;
    }
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

}  // namespace detail

}  // namespace engine
