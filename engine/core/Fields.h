// Describing a component's editable fields once, for content loading, Instantiate and diagnostics.
//
//   void Fields(FieldVisitor& f) override {
//       f("Speed", Speed, "Cruise speed, m/s");
//       f("Muzzle", Muzzle, "Where shots leave the barrel");   // a Ref<Transform>
//       f("maxAsteroids", maxAsteroids, {0, 100000}, "Most rocks alive at once");   // only these values
//   }
//
// The last argument is the field's one line of meaning for content authors (`kosmara list --types
// --fields`); every registered field has one, which a test holds.
//
// A visitor sees each field as a FieldRef: its kind and address, plus what the kind needs (the
// names of an enumeration, the target type of a Ref, element access of a list, the fields of a record).
//
// A record is a plain value struct with fields of its own, written in content as an object
// ({"spring": 25000, "damper": 4000}); it names itself and describes its fields the same way:
//   struct JointSpring {
//       static constexpr const char* kRecordName = "JointSpring";
//       float spring = 0;
//       void Fields(FieldVisitor& f) { f("spring", spring, "Spring force of the hinge, N/m"); }
//   };
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Color32,
    Rect,
    Enum,
    Ref,
    List,
    Record
};

// Names and values of an enumeration, as written in content ("LOAD_ON_DEMAND").
struct EnumInfo {
    std::vector<std::pair<std::string, int64_t>> entries;
    int size = 4;  // bytes of the underlying type
    const char* typeName = "";

    const std::string* NameOf(int64_t v) const {
        for (const auto& e : entries)
            if (e.second == v) return &e.first;
        return nullptr;
    }
    bool ValueOf(std::string_view name, int64_t& out) const {
        for (const auto& e : entries)
            if (e.first == name) {
                out = e.second;
                return true;
            }
        return false;
    }
};

template <class E>
struct EnumNames;  // specialised by KOSMARA_ENUM

struct FieldRef;
class FieldVisitor;

struct ListOps {
    size_t (*size)(void* list);
    void (*resize)(void* list, size_t n);
    FieldRef (*at)(void* list, size_t i);
};

struct RecordOps {
    const char* typeName;
    void (*fields)(void* record, FieldVisitor& visitor);
};

// The values content may give a number field, both ends included (each component of a vector):
// counts that size an allocation and physical sizes get one, so a hostile file is refused at load
// (and by `kosmara check`) rather than running out of memory or filling poses with NaN.
struct FieldRange {
    double min;
    double max;
};

struct FieldRef {
    FieldKind kind = FieldKind::Int;
    void* ptr = nullptr;
    bool ranged = false;  // whether `range` bounds the value
    FieldRange range{0, 0};
    const EnumInfo* enumInfo = nullptr;  // Enum
    const TypeInfo* refType = nullptr;   // Ref: the type the target must be
    const ListOps* list = nullptr;       // List
    const RecordOps* record = nullptr;   // Record
    const char* description = "";        // one line of meaning, for `kosmara list`

    int64_t GetEnum() const;
    void SetEnum(int64_t v) const;
    RefBase& AsRef() const { return *static_cast<RefBase*>(ptr); }
    template <class T>
    T& As() const {
        return *static_cast<T*>(ptr);
    }
};

template <class T>
FieldRef MakeFieldRef(T& v);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class V>
const ListOps* ListOpsFor() {
    static const ListOps ops{
        [](void* l) { return static_cast<V*>(l)->size(); },
        [](void* l, size_t n) { static_cast<V*>(l)->resize(n); },
        [](void* l, size_t i) { return MakeFieldRef((*static_cast<V*>(l))[i]); },
    };
    return &ops;
}

template <class T>
concept FieldRecord = requires(T& t, FieldVisitor& v) {
    { T::kRecordName } -> std::convertible_to<const char*>;
    t.Fields(v);
};

template <class R>
const RecordOps* RecordOpsFor() {
    static const RecordOps ops{R::kRecordName,
                               [](void* r, FieldVisitor& v) { static_cast<R*>(r)->Fields(v); }};
    return &ops;
}

}  // namespace detail

template <class T>
FieldRef MakeFieldRef(T& v) {
    FieldRef f;
    f.ptr = &v;
    if constexpr (std::is_same_v<T, bool>)
        f.kind = FieldKind::Bool;
    else if constexpr (std::is_enum_v<T>) {
        f.kind = FieldKind::Enum;
        f.enumInfo = &EnumNames<T>::Info();
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) == 4, "integer fields are 32-bit");
        f.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<T, float>)
        f.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>)
        f.kind = FieldKind::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        f.kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, Vector2>)
        f.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>)
        f.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<T, Vector4>)
        f.kind = FieldKind::Vector4;
    else if constexpr (std::is_same_v<T, Quaternion>)
        f.kind = FieldKind::Quaternion;
    else if constexpr (std::is_same_v<T, Color>)
        f.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<T, Color32>)
        f.kind = FieldKind::Color32;
    else if constexpr (std::is_same_v<T, Rect>)
        f.kind = FieldKind::Rect;
    else if constexpr (detail::IsRef<T>::value) {
        f.kind = FieldKind::Ref;
        f.refType = &detail::IsRef<T>::Target::StaticType();
    } else if constexpr (detail::IsVector<T>::value) {
        f.kind = FieldKind::List;
        f.list = detail::ListOpsFor<T>();
    } else if constexpr (detail::FieldRecord<T>) {
        f.kind = FieldKind::Record;
        f.record = detail::RecordOpsFor<T>();
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be described");
    }
    return f;
}

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, const FieldRef& field) = 0;

    template <class T>
    void operator()(const char* name, T& value, const char* description = "") {
        FieldRef f = MakeFieldRef(value);
        f.description = description;
        Visit(name, f);
    }
    // A number field (or vector) that content may set only within `range`.
    template <class T>
    void operator()(const char* name, T& value, FieldRange range, const char* description = "") {
        FieldRef f = MakeFieldRef(value);
        f.ranged = true;
        f.range = range;
        f.description = description;
        Visit(name, f);
    }
};

// Collects the fields a Fields() call describes, in order, with their names.
class FieldList final : public FieldVisitor {
public:
    std::vector<std::pair<const char*, FieldRef>> fields;
    void Visit(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
};

class Component;
// Copies every described field of `from` into `to` (same type). Refs are copied as they are.
void CopyFields(Component& from, Component& to);
// Calls `f` for every Ref held in `c`'s described fields, lists included.
void ForEachRef(Component& c, const std::function<void(RefBase&)>& f);

}  // namespace engine

// Names the values of an enumeration for content: KOSMARA_ENUM(WarpState, {"IDLE", WarpState::IDLE}, ...)
#define KOSMARA_ENUM(E, ...)                                                                       \
    template <>                                                                                    \
    struct engine::EnumNames<E> {                                                                  \
        static const ::engine::EnumInfo& Info() {                                                  \
            static const ::engine::EnumInfo info = [] {                                            \
                ::engine::EnumInfo i;                                                              \
                i.size = sizeof(E);                                                                \
                i.typeName = #E;                                                                   \
                for (auto& [n, v] : std::initializer_list<std::pair<const char*, E>>{__VA_ARGS__}) \
                    i.entries.emplace_back(n, static_cast<int64_t>(v));                            \
                return i;                                                                          \
            }();                                                                                   \
            return info;                                                                           \
        }                                                                                          \
    };
