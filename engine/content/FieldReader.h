// Reads content values into described fields (FieldRef), with exact errors; references are collected
// for resolution after the whole file is built.
#pragma once
#include <string>
#include <vector>

#include "engine/content/ContentRef.h"
#include "engine/core/Fields.h"
#include "engine/data/ErrorList.h"
#include "engine/data/JsonText.h"

namespace engine {

class TypeRegistry;

class FieldReader {
public:
    enum RefForms : unsigned { kObjectRefs = 1, kTemplateRefs = 2, kAssetRefs = 4, kAllRefs = 7 };

    // Longer lists are refused: every instance copies its template's lists, so one huge list in a
    // small file would cost memory for each copy (objects per file are capped for the same reason).
    static constexpr size_t kMaxListLength = 10000;

    // `types` resolves the component names of references; null means the process-wide registry.
    FieldReader(ErrorList& errors, std::vector<PendingRef>& refs, unsigned allowedRefs = kAllRefs,
                const TypeRegistry* types = nullptr)
        : errors_(errors), refs_(refs), allowed_(allowedRefs), types_(types) {}

    // Reads `value` into `field`; false, with the errors added, when it does not fit.
    bool Read(const FieldRef& field, const Json& value, const std::string& pointer);

    bool ReadBool(const Json& v, const std::string& p, bool& out);
    bool ReadInt(const Json& v, const std::string& p, int32_t& out);
    bool ReadFloat(const Json& v, const std::string& p, float& out);
    bool ReadString(const Json& v, const std::string& p, std::string& out);
    bool ReadVector3(const Json& v, const std::string& p, Vector3& out);
    // Euler degrees [x, y, z].
    bool ReadRotation(const Json& v, const std::string& p, Quaternion& out);

    // "a number", "a list of 3 numbers", "a reference to a Transform": what a field expects.
    static std::string Expected(const FieldRef& field);
    // The name a type has in content (its registered name, else its class name).
    static std::string TypeName(const TypeInfo& type);

private:
    bool ReadDouble(const Json& v, const std::string& p, double& out);
    bool ReadFloats(const Json& v, const std::string& p, float* out, size_t minCount, size_t count,
                    const char* shape);
    bool ReadEnum(const FieldRef& f, const Json& v, const std::string& p);
    bool ReadRef(const FieldRef& f, const Json& v, const std::string& p);
    bool ReadList(const FieldRef& f, const Json& v, const std::string& p);
    bool ReadRecord(const FieldRef& f, const Json& v, const std::string& p);
    bool Fail(const std::string& p, const std::string& expected, const Json& got);
    // False, with an error at `p`, when `f` has a range and `value` is outside it.
    bool InRange(const FieldRef& f, double value, const std::string& p);

    ErrorList& errors_;
    std::vector<PendingRef>& refs_;
    unsigned allowed_;
    const TypeRegistry* types_;
};

}  // namespace engine
