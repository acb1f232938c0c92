// A reference passed on as a value (a clip to play) must stop its caller when it is missing, as a
// dereference would: Required(ref, "field") is `ref` when set, else the NullReferenceError
// "field is not set".
#pragma once
#include <string>

#include "engine/core/NullReferenceError.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
const Ref<T>& Required(const Ref<T>& ref, const char* field) {
    if (!ref) throw NullReferenceError(std::string(field) + " is not set");
    return ref;
}

}  // namespace engine
