// A reference as written in content, checked for form; resolved once the whole file is built.
//   {"ref": "Ship/Muzzle"}                          an object of the same file, or its component of the
//   {"ref": "Ship", "component": "Gun", "index": 1}  field's type (or the named type; index among several)
//   {"template": "Prefab/Craft/Enemy"}              the root of another template (optionally "component")
//   {"asset": "Noise"}                              an asset by name
#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

struct ContentRef {
    enum class Form { Object, Template, Asset };
    Form form = Form::Object;
    std::string target;                   // object path, resource path or asset name
    const TypeInfo* component = nullptr;  // the named component type, when given
    int index = -1;                       // among the object's components of that type; -1: must be one
};

struct PendingRef {
    RefBase* ref = nullptr;
    const TypeInfo* type = nullptr;  // what the field holds
    ContentRef written;
    std::string pointer;
};

}  // namespace engine
