// Content values to field values: numbers, vectors, colours, enums by name, references, lists.
#include "engine/content/FieldReader.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Asset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonPointer.h"

namespace engine {
namespace {

// Types derived from Asset count too, so a field declared with a specific asset type also takes
// the {"asset": name} form.
bool IsAssetType(const TypeInfo& t) {
    return t.IsA(Asset::StaticType());
}
// Compares TypeInfo addresses, so only a field declared as SceneObject itself matches. A reference
// type that is neither this nor an asset is handled below as a component type, which is why just
// those fields may carry "component" and "index".
bool IsObjectType(const TypeInfo& t) {
    return &t == &SceneObject::StaticType();
}

}  // namespace

// Falls back to the type's own name when it is unregistered or has no content name. ContentWriter
// writes component types through this as well, so errors and descriptions use the same names.
std::string FieldReader::TypeName(const TypeInfo& type) {
    return type.registered && !type.contentName.empty() ? type.contentName : std::string(type.name);
}

// The noun phrase that Fail puts after "expected". The readers that receive no FieldRef (ReadBool,
// ReadInt, ReadFloats and so on) are passed the same wording as literals, so a change of text here
// has to be repeated there.
std::string FieldReader::Expected(const FieldRef& f) {
    switch (f.kind) {
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::Int:
            return "a whole number";
        case FieldKind::Float:
        case FieldKind::Double:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vector2:
            return "a list of 2 numbers [x, y]";
        case FieldKind::Vector3:
            return "a list of 3 numbers [x, y, z]";
        case FieldKind::Vector4:
            return "a list of 4 numbers [x, y, z, w]";
        case FieldKind::Quaternion:
            return "a list of 3 Euler angles in degrees [x, y, z]";
        case FieldKind::Color:
            return "a colour [r, g, b] or [r, g, b, a] with channels from 0 to 1";
        case FieldKind::Color32:
            return "a colour [r, g, b] or [r, g, b, a] with channels from 0 to 255";
        case FieldKind::Rect:
            return "a rectangle [x, y, width, height]";
        case FieldKind::Enum: {
            // For an enum named Side with entries Left and Right this gives "one of the names of
            // Side (Left, Right)"; the separator goes before each entry except the first.
            std::string s = std::string("one of the names of ") + f.enumInfo->typeName + " (";
            for (size_t i = 0; i < f.enumInfo->entries.size(); ++i)
                s += (i ? ", " : "") + f.enumInfo->entries[i].first;
            return s + ")";
        }
        case FieldKind::Ref: {
            const TypeInfo& t = *f.refType;
            if (IsAssetType(t))
                return "an asset reference {\"asset\": name} to a " + TypeName(t) + ", or null";
            if (IsObjectType(t))
                return "a reference {\"ref\": path} or {\"template\": path} to an object, or null";
            return "a reference {\"ref\": path} or {\"template\": path} to a " + TypeName(t) + ", or null";
        }
        case FieldKind::List:
            return "a list";
        case FieldKind::Record:
            return std::string("an object of the fields of ") + f.record->typeName +
                   " {\"name\": value, ...}";
    }
    return "a value";
}

// The result is false in every case, so a caller can report and give up in one step with "return
// Fail(...)", or record the failure with "ok = Fail(...)" and carry on.
bool FieldReader::Fail(const std::string& p, const std::string& expected, const Json& got) {
    errors_.At(p, "expected " + expected + ", got " + JsonText::Describe(got));
    return false;
}

bool FieldReader::ReadBool(const Json& v, const std::string& p, bool& out) {
    if (!v.is_boolean()) return Fail(p, "true or false", v);
    out = v.get<bool>();
    return true;
}

// Accepts a number by value, not by spelling: 3 and 3.0 both read as 3, while 2.5 is refused. The
// three branches follow how the JSON library stores numbers, and each checks the range before
// narrowing, so out is written only on success.
bool FieldReader::ReadInt(const Json& v, const std::string& p, int32_t& out) {
    if (!v.is_number()) return Fail(p, "a whole number", v);
    // Must come before the signed branch, because is_number_integer is also true for unsigned
    // values. Reading 18446744073709551615 as int64_t would turn it into -1, which would then pass
    // the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) {
            errors_.At(p, "the number " + v.dump() + " is out of range for a 32-bit integer");
            return false;
        }
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) {
            errors_.At(p, "the number " + v.dump() + " is out of range for a 32-bit integer");
            return false;
        }
        out = static_cast<int32_t>(i);
        return true;
    }
    // Only numbers stored as floating point get here. The range test has to precede the cast,
    // since converting a double outside the int32_t range is undefined; 3e9 is whole but is
    // stopped by that test.
    const double d = v.get<double>();
    if (d != std::floor(d)) return Fail(p, "a whole number", v);
    if (d < INT32_MIN || d > INT32_MAX) {
        errors_.At(p, "the number " + v.dump() + " is out of range for a 32-bit integer");
        return false;
    }
    out = static_cast<int32_t>(d);
    return true;
}

// Here out is assigned before the finiteness check, so after a failure it may hold an infinity.
// Callers pass a local and copy it on only when the result is true.
bool FieldReader::ReadDouble(const Json& v, const std::string& p, double& out) {
    if (!v.is_number()) return Fail(p, "a number", v);
    out = v.get<double>();
    if (!std::isfinite(out)) {
        errors_.At(p, "the number " + v.dump() + " is out of range");
        return false;
    }
    return true;
}

bool FieldReader::ReadFloat(const Json& v, const std::string& p, float& out) {
    double d = 0;
    if (!ReadDouble(v, p, d)) return false;
    // Checked while still a double, because narrowing a value beyond the float range is undefined.
    // For example 1e39 is a fine double but exceeds FLT_MAX, about 3.4e38.
    if (std::fabs(d) > FLT_MAX) {
        errors_.At(p, "the number " + v.dump() + " is out of range for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool FieldReader::ReadString(const Json& v, const std::string& p, std::string& out) {
    if (!v.is_string()) return Fail(p, "a string", v);
    out = v.get<std::string>();
    return true;
}

// Reads between minCount and count numbers into out, which must have room for count floats. Slots
// past the end of a shorter list keep what the caller put there, which is how a colour gets its
// default alpha. After a failure out may be partly written, so callers pass a temporary array.
bool FieldReader::ReadFloats(const Json& v, const std::string& p, float* out, size_t minCount, size_t count,
                             const char* shape) {
    if (!v.is_array() || v.size() < minCount || v.size() > count) return Fail(p, shape, v);
    bool ok = true;
    // The read stands to the left of "&& ok" so that it runs even after an earlier failure; [1,
    // "a", null] thus reports both index 1 and index 2. Swapping the operands would stop at the
    // first error.
    for (size_t i = 0; i < v.size(); ++i)
        ok = ReadFloat(v[i], JsonPointer::Index(p, i), out[i]) && ok;
    return ok;
}

bool FieldReader::ReadVector3(const Json& v, const std::string& p, Vector3& out) {
    float f[3] = {};
    if (!ReadFloats(v, p, f, 3, 3, "a list of 3 numbers [x, y, z]")) return false;
    out = {f[0], f[1], f[2]};
    return true;
}

// Content gives rotations as Euler angles in degrees, never as the four quaternion components, so
// a list of 4 numbers is refused.
bool FieldReader::ReadRotation(const Json& v, const std::string& p, Quaternion& out) {
    float f[3] = {};
    if (!ReadFloats(v, p, f, 3, 3, "a list of 3 Euler angles in degrees [x, y, z]")) return false;
    out = Quaternion::Euler(f[0], f[1], f[2]);
    return true;
}

// Enums are written by name only; a plain number is refused even if it equals an entry's value.
// SetEnum is called only once the name has been found, so a failure leaves the field alone.
bool FieldReader::ReadEnum(const FieldRef& f, const Json& v, const std::string& p) {
    if (!v.is_string()) return Fail(p, Expected(f), v);
    int64_t value = 0;
    if (!f.enumInfo->ValueOf(v.get<std::string>(), value)) {
        errors_.At(p, "unknown value " + JsonText::Describe(v) + "; expected " + Expected(f));
        return false;
    }
    f.SetEnum(value);
    return true;
}

// Checks the form of a reference and queues it in refs_; the target is not looked up here, because
// it may be an object that has not been built yet. The queued entry keeps a pointer to the field's
// RefBase, so the field must stay at the same address until the entry is resolved.
bool FieldReader::ReadRef(const FieldRef& f, const Json& v, const std::string& p) {
    RefBase& ref = f.AsRef();
    const TypeInfo& type = *f.refType;
    if (v.is_null()) {
        ref.SetId({});
        return true;
    }
    if (!v.is_object()) return Fail(p, Expected(f), v);
    PendingRef pending;
    pending.ref = &ref;
    pending.type = &type;
    // Kept so that an error found while resolving can still name the place in the file.
    pending.pointer = p;
    ContentRef& written = pending.written;
    int forms = 0;
    bool ok = true;
    // Goes through all keys before giving up, so several mistakes in one reference are reported
    // together. The checks that compare keys with each other and with the field's type wait until
    // after the loop, since keys may come in any order.
    for (const auto& [key, value] : v.items()) {
        const std::string kp = JsonPointer::Key(p, key);
        if (key == "ref" || key == "template" || key == "asset") {
            // Counted before the value is checked, so {"ref": 5} reports the bad path alone and
            // not also a missing "ref".
            ++forms;
            written.form = key == "ref"        ? ContentRef::Form::Object
                           : key == "template" ? ContentRef::Form::Template
                                               : ContentRef::Form::Asset;
            if (!value.is_string() || value.get<std::string>().empty()) {
                ok = Fail(kp, key == "asset" ? "an asset name" : "a path", value);
                continue;
            }
            written.target = value.get<std::string>();
        } else if (key == "component") {
            if (!value.is_string()) {
                ok = Fail(kp, "a component type name", value);
                continue;
            }
            // Uses the registry given to this reader, if there is one, and the global registry
            // otherwise.
            const TypeInfo* t = (types_ ? *types_ : TypeRegistry::Global()).Find(value.get<std::string>());
            if (!t || !t->isComponent) {
                errors_.At(kp, "unknown component type " + JsonText::Describe(value));
                ok = false;
            } else if (!t->IsA(type)) {
                errors_.At(kp, TypeName(*t) + " is not a " + TypeName(type) + ", which this field holds");
                ok = false;
            } else {
                written.component = t;
            }
        } else if (key == "index") {
            int32_t i = 0;
            if (!ReadInt(value, kp, i)) {
                ok = false;
            } else if (i < 0) {
                // Negative numbers are refused because -1 in ContentRef::index means that no index
                // was given; the checks below rely on that when they test index >= 0.
                errors_.At(kp, "the index cannot be negative");
                ok = false;
            } else {
                written.index = i;
            }
        } else {
            errors_.At(kp,
                       "unknown key in a reference; expected \"ref\", \"template\" or \"asset\" and "
                       "optionally \"component\" and \"index\"");
            ok = false;
        }
    }
    // Reported even if a key has already failed: {"ref": "A", "asset": "B"} counts 2 and {"index":
    // 1} counts 0, and both are errors.
    if (forms != 1) {
        errors_.At(p, forms == 0 ? "a reference needs one of \"ref\", \"template\" or \"asset\""
                                 : "a reference has only one of \"ref\", \"template\" or \"asset\"");
        return false;
    }
    if (!ok) return false;
    // From here on the reference is well formed by itself. What remains is whether its form suits
    // the field's type and then this reader, and the first mismatch ends the check.
    const bool asset = written.form == ContentRef::Form::Asset;
    if (asset && (written.component || written.index >= 0)) {
        errors_.At(p, "an asset reference has no \"component\" or \"index\"");
        return false;
    }
    if (IsAssetType(type) && !asset) {
        errors_.At(p, "this field holds a " + TypeName(type) + " asset; write {\"asset\": name}");
        return false;
    }
    if (!IsAssetType(type) && asset) {
        errors_.At(p, "this field holds " +
                          std::string(IsObjectType(type) ? "an object" : "a " + TypeName(type)) +
                          ", not an asset");
        return false;
    }
    if (IsObjectType(type) && (written.component || written.index >= 0)) {
        errors_.At(p, "this field holds an object, so the reference takes no \"component\" or \"index\"");
        return false;
    }
    // allowed_ is a bit mask of the forms this reader accepts. It is tested last, so a form that
    // does not suit the field's type gets the more specific message above.
    const unsigned need = written.form == ContentRef::Form::Object     ? kObjectRefs
                          : written.form == ContentRef::Form::Template ? kTemplateRefs
                                                                       : kAssetRefs;
    if (!(allowed_ & need)) {
        errors_.At(p, "only asset references {\"asset\": name} are possible here");
        return false;
    }
    // Empties the field so that it does not go on holding an earlier target while the new one
    // waits to be resolved.
    ref.SetId({});
    refs_.push_back(std::move(pending));
    return true;
}

// Replaces the length of the list with that of the JSON array, then reads each element in place
// through Read, so lists of records or references nest. If an element fails, the list has already
// been resized and the other elements are still read.
bool FieldReader::ReadList(const FieldRef& f, const Json& v, const std::string& p) {
    if (!v.is_array()) return Fail(p, "a list", v);
    // Tested before the resize, so an oversized array is refused without allocating elements for
    // it.
    if (v.size() > kMaxListLength) {
        errors_.At(p, "a list has at most " + std::to_string(kMaxListLength) + " elements, got " +
                          std::to_string(v.size()));
        return false;
    }
    // Sized once, before any element is read. References inside elements are queued by address, so
    // growing the list step by step could move elements that are already queued.
    f.list->resize(f.ptr, v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i)
        ok = Read(f.list->at(f.ptr, i), v[i], JsonPointer::Index(p, i)) && ok;
    return ok;
}

namespace {

// Collects a record's fields so that JSON keys can be looked up by name. Find returns a pointer
// into the vector, which holds only while no more fields are visited.
class RecordFields final : public FieldVisitor {
public:
    std::vector<std::pair<const char*, FieldRef>> fields;
    void Visit(const char* name, const FieldRef& f) override { fields.emplace_back(name, f); }
    const FieldRef* Find(const std::string& name) const {
        for (const auto& [n, f] : fields)
            if (name == n) return &f;
        return nullptr;
    }
    std::string Names() const {
        std::string s;
        for (const auto& [n, f] : fields)
            s += (s.empty() ? "" : ", ") + std::string(n);
        return s;
    }
};

}  // namespace

// The keys given set those fields; the others keep their values (so an override changes one part).
bool FieldReader::ReadRecord(const FieldRef& f, const Json& v, const std::string& p) {
    if (!v.is_object()) return Fail(p, Expected(f), v);
    RecordFields fields;
    // The collected FieldRefs point into the record at f.ptr, so reading through them writes
    // straight to the record. Keys that were read before a failing one therefore stay applied.
    f.record->fields(f.ptr, fields);
    bool ok = true;
    for (const auto& [key, value] : v.items()) {
        const std::string kp = JsonPointer::Key(p, key);
        const FieldRef* inner = fields.Find(key);
        if (!inner) {
            errors_.At(kp, std::string("unknown field of ") + f.record->typeName + "; its fields are " +
                               fields.Names());
            ok = false;
            continue;
        }
        ok = Read(*inner, value, kp) && ok;
    }
    return ok;
}

// Both bounds are inclusive, and a field without a range accepts everything. The value comes in as
// a double so that one check serves int, float and double fields.
bool FieldReader::InRange(const FieldRef& f, double value, const std::string& p) {
    if (!f.ranged || (value >= f.range.min && value <= f.range.max)) return true;
    char buf[160];
    std::snprintf(buf, sizeof buf, "a number from %.9g to %.9g, got %.9g", f.range.min, f.range.max, value);
    errors_.At(p, buf);
    return false;
}

// Dispatches on the field's kind; lists and records come back here for their elements. Numbers and
// vectors are read into a local first and stored only when every check has passed, so a bad value
// leaves such a field as it was.
bool FieldReader::Read(const FieldRef& f, const Json& v, const std::string& p) {
    switch (f.kind) {
        case FieldKind::Bool:
            return ReadBool(v, p, f.As<bool>());
        case FieldKind::Int: {
            int32_t i = 0;
            if (!ReadInt(v, p, i) || !InRange(f, i, p)) return false;
            f.As<int32_t>() = i;
            return true;
        }
        case FieldKind::Float: {
            float x = 0;
            if (!ReadFloat(v, p, x) || !InRange(f, x, p)) return false;
            f.As<float>() = x;
            return true;
        }
        case FieldKind::Double: {
            double x = 0;
            if (!ReadDouble(v, p, x) || !InRange(f, x, p)) return false;
            f.As<double>() = x;
            return true;
        }
        case FieldKind::String:
            return ReadString(v, p, f.As<std::string>());
        case FieldKind::Vector2: {
            float a[2] = {};
            if (!ReadFloats(v, p, a, 2, 2, "a list of 2 numbers [x, y]")) return false;
            f.As<Vector2>() = {a[0], a[1]};
            return true;
        }
        case FieldKind::Vector3: {
            Vector3 x;
            if (!ReadVector3(v, p, x)) return false;
            // The range applies to each component separately, and the error carries the
            // component's index: with a range of 0 to 10, [1, 20, 3] is reported at index 1 and
            // nothing is stored.
            bool ok = true;
            for (int i = 0; i < 3; ++i)
                ok = InRange(f, x[i], JsonPointer::Index(p, static_cast<size_t>(i))) && ok;
            if (ok) f.As<Vector3>() = x;
            return ok;
        }
        case FieldKind::Vector4: {
            float a[4] = {};
            if (!ReadFloats(v, p, a, 4, 4, "a list of 4 numbers [x, y, z, w]")) return false;
            f.As<Vector4>() = {a[0], a[1], a[2], a[3]};
            return true;
        }
        case FieldKind::Quaternion:
            return ReadRotation(v, p, f.As<Quaternion>());
        case FieldKind::Color: {
            // Alpha starts at 1, so [r, g, b] gives an opaque colour; a fourth number replaces it.
            float a[4] = {0, 0, 0, 1};
            if (!ReadFloats(v, p, a, 3, 4, "a colour [r, g, b] or [r, g, b, a] with channels from 0 to 1"))
                return false;
            f.As<Color>() = {a[0], a[1], a[2], a[3]};
            return true;
        }
        // Channels go through ReadInt rather than ReadFloats, so 127.5 is refused instead of
        // rounded. With three channels alpha stays at 255: [255, 128, 0] becomes (255, 128, 0,
        // 255).
        case FieldKind::Color32: {
            const char* shape = "a colour [r, g, b] or [r, g, b, a] with channels from 0 to 255";
            if (!v.is_array() || v.size() < 3 || v.size() > 4) return Fail(p, shape, v);
            int32_t c[4] = {0, 0, 0, 255};
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i) {
                const std::string ip = JsonPointer::Index(p, i);
                if (!ReadInt(v[i], ip, c[i])) {
                    // Needed before the casts to uint8_t below, which would wrap silently and turn
                    // 256 into 0.
                    ok = false;
                } else if (c[i] < 0 || c[i] > 255) {
                    errors_.At(ip, "a channel of an 8-bit colour is from 0 to 255, got " + v[i].dump());
                    ok = false;
                }
            }
            if (!ok) return false;
            f.As<Color32>() = Color32(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                      static_cast<uint8_t>(c[2]), static_cast<uint8_t>(c[3]));
            return true;
        }
        case FieldKind::Rect: {
            float a[4] = {};
            if (!ReadFloats(v, p, a, 4, 4, "a rectangle [x, y, width, height]")) return false;
            f.As<Rect>() = Rect(a[0], a[1], a[2], a[3]);
            return true;
        }
        case FieldKind::Enum:
            return ReadEnum(f, v, p);
        case FieldKind::Ref:
            return ReadRef(f, v, p);
        case FieldKind::List:
            return ReadList(f, v, p);
        case FieldKind::Record:
            return ReadRecord(f, v, p);
    }
    // Reached only if kind holds a value with no case above; unlike the other failures, this one
    // adds no error.
    return false;
}

}  // namespace engine
