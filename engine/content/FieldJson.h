// A described field's value as JSON, the one conversion behind content descriptions and the runner's
// scene dumps. What differs between them (how floats, doubles and rotations read, what a reference
// becomes) is the style's; lists and records nest through the same conversion.
//
// A style is any type with: J Float(float), J Double(double), J Rotation(const Quaternion&) and
// J Reference(const FieldRef&), where J is an nlohmann JSON type.
#pragma once
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

template <class J, class Style>
J FieldToJson(const FieldRef& f, Style& style) {
    auto floats = [&style](std::initializer_list<float> values) {
        J a = J::array();
        for (float v : values)
            a.push_back(style.Float(v));
        return a;
    };
    switch (f.kind) {
        case FieldKind::Bool:
            return f.As<bool>();
        case FieldKind::Int:
            return f.As<int32_t>();
        case FieldKind::Float:
            return style.Float(f.As<float>());
        case FieldKind::Double:
            return style.Double(f.As<double>());
        case FieldKind::String:
            return f.As<std::string>();
        case FieldKind::Vector2: {
            const auto& v = f.As<Vector2>();
            return floats({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = f.As<Vector3>();
            return floats({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            const auto& v = f.As<Vector4>();
            return floats({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion:
            return style.Rotation(f.As<Quaternion>());
        case FieldKind::Color: {
            const auto& c = f.As<Color>();
            return floats({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Color32: {
            const auto& c = f.As<Color32>();
            return J::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Rect: {
            const auto& r = f.As<Rect>();
            return floats({r.x, r.y, r.width, r.height});
        }
        case FieldKind::Enum: {
            const int64_t v = f.GetEnum();
            if (const std::string* name = f.enumInfo->NameOf(v)) return *name;
            return v;  // a value without a name: shown, though content cannot say it
        }
        case FieldKind::Ref:
            return style.Reference(f);
        case FieldKind::Record: {
            FieldList inner;
            f.record->fields(f.ptr, inner);
            J o = J::object();
            for (const auto& [name, g] : inner.fields)
                o[name] = FieldToJson<J>(g, style);
            return o;
        }
        case FieldKind::List: {
            J a = J::array();
            const size_t n = f.list->size(f.ptr);
            for (size_t i = 0; i < n; ++i)
                a.push_back(FieldToJson<J>(f.list->at(f.ptr, i), style));
            return a;
        }
    }
    return nullptr;
}

}  // namespace engine
