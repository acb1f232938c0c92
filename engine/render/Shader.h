// A shader as the game sees it: a name and the properties it declares, found by name in a world's
// shader catalogue. Also the process-wide property-name table and the per-world global properties.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderPropertyType.h"

namespace engine {

class World;

class Shader : public Asset {
    KOSMARA_OBJECT(Shader, Asset)

    Shader() = default;
    explicit Shader(std::string shaderName) { name = std::move(shaderName); }

    // The shader named `name` in the world's catalogue (content/settings/shaders.json and shaders added
    // in code); empty when there is none.
    static Ref<Shader> Find(World& world, std::string_view name);

    // The number that stands for a property name, the same for the whole process.
    static int PropertyToId(std::string_view name);
    // The name an id stands for; empty for an id never handed out.
    static const std::string& PropertyName(int id);

    // Global properties of one world, read by every material of it.
    static void SetGlobalVector(World& world, int id, const Vector4& value);
    static void SetGlobalVector(World& world, std::string_view name, const Vector4& value);
    static Vector4 GetGlobalVector(World& world, int id);
    static Vector4 GetGlobalVector(World& world, std::string_view name);
    static void SetGlobalFloat(World& world, int id, float value);
    static void SetGlobalFloat(World& world, std::string_view name, float value);
    static float GetGlobalFloat(World& world, int id);
    static float GetGlobalFloat(World& world, std::string_view name);

    // Declares a property (or redeclares it with a new type and default).
    void AddProperty(std::string_view propertyName, ShaderPropertyType type,
                     const Vector4& defaultValue = {});
    int propertyCount() const;
    bool HasProperty(int id) const { return IndexOf(id) >= 0; }
    bool HasProperty(std::string_view propertyName) const { return HasProperty(PropertyToId(propertyName)); }
    // Index of a declared property, or -1.
    int IndexOf(int id) const;
    const std::string& PropertyNameAt(int index) const;
    ShaderPropertyType PropertyTypeAt(int index) const;
    // A float property's default is x of its default vector; a texture's default is no texture.
    const Vector4& PropertyDefaultAt(int index) const;

    void Fields(FieldVisitor& f) override;

private:
    void Sync() const;

    // Parallel lists, as content describes them; ids_ follows propertyNames_.
    std::vector<std::string> propertyNames_;
    std::vector<ShaderPropertyType> propertyTypes_;
    std::vector<Vector4> propertyDefaults_;
    mutable std::vector<int> ids_;
    mutable bool dirty_ = false;
};

}  // namespace engine
