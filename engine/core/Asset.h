// Base of shared, named data that components refer to: textures, clips, meshes, materials, shaders.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class FieldVisitor;

class Asset : public Object {
    KOSMARA_OBJECT(Asset, void)

    std::string name;
    std::string DisplayName() const override { return name; }
    // The fields a content entry may set (as for components).
    virtual void Fields(FieldVisitor&) {}
};

}  // namespace engine
