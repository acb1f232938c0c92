// Base of everything a Ref can point at: scene objects, components and assets.
#pragma once
#include <string>

#include "engine/core/ObjectId.h"

namespace engine {

struct TypeInfo;

class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    virtual const TypeInfo& type() const = 0;
    // The name used in diagnostics and content references.
    virtual std::string DisplayName() const { return {}; }

private:
    ObjectId id_;
};

// The process-wide table of live objects. A slot's generation grows each time it is freed, so an
// id taken before the object died never resolves to whatever reuses the slot.
class ObjectTable {
public:
    static Object* Resolve(ObjectId id);
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    static size_t LiveCount();
};

}  // namespace engine
