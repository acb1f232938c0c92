// A shader plus named property values (floats, colours and vectors, textures with scale and offset),
// set by name or by Shader::PropertyToId. Copying one makes an independent instance.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Asset {
    KOSMARA_OBJECT(Material, Asset)

    Material() = default;
    explicit Material(const Ref<Shader>& shader);
    // An independent copy with the same shader and values, named "<name> (Instance)".
    Material(const Material& other);

    Ref<Shader> shader() const { return shader_; }
    // Keeps every value already set; properties never set read as the new shader's defaults.
    void SetShader(const Ref<Shader>& shader) { shader_ = shader; }

    // Unset properties read as the shader's default, else 0 / (0, 0, 0, 0) / no texture.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToId(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
    // Colours and vectors share one store, as in shaders.
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToId(name)); }
    void SetVector(int id, const Vector4& value);
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(Shader::PropertyToId(name), value);
    }
    Color GetColor(int id) const { return Color(GetVector(id)); }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }
    void SetColor(int id, const Color& value) { SetVector(id, static_cast<Vector4>(value)); }
    void SetColor(std::string_view name, const Color& value) { SetColor(Shader::PropertyToId(name), value); }
    Ref<Texture> GetTexture(int id) const;
    Ref<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToId(name)); }
    void SetTexture(int id, const Ref<Texture>& texture);
    void SetTexture(std::string_view name, const Ref<Texture>& texture) {
        SetTexture(Shader::PropertyToId(name), texture);
    }
    // Texture placement; unset reads as scale (1, 1) and offset (0, 0).
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const {
        return GetTextureScale(Shader::PropertyToId(name));
    }
    void SetTextureScale(int id, const Vector2& scale);
    void SetTextureScale(std::string_view name, const Vector2& scale) {
        SetTextureScale(Shader::PropertyToId(name), scale);
    }
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const {
        return GetTextureOffset(Shader::PropertyToId(name));
    }
    void SetTextureOffset(int id, const Vector2& offset);
    void SetTextureOffset(std::string_view name, const Vector2& offset) {
        SetTextureOffset(Shader::PropertyToId(name), offset);
    }
    // Whether the shader declares the property; without a shader, whether a value has been set.
    bool HasProperty(int id) const;
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToId(name)); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& value) { SetColor(ColorId(), value); }
    Ref<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void SetMainTexture(const Ref<Texture>& texture) { SetTexture(MainTexId(), texture); }
    Vector2 mainTextureScale() const { return GetTextureScale(MainTexId()); }
    void SetMainTextureScale(const Vector2& scale) { SetTextureScale(MainTexId(), scale); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTexId(), offset); }

    // An empty string when the property lists are consistent, else what is wrong (for content checks).
    std::string Validate() const;
    void Fields(FieldVisitor& f) override;

private:
    static int ColorId();
    static int MainTexId();
    // Index of `id` in a list of ids, or -1.
    static int Find(const std::vector<int>& ids, int id);
    // Index of a texture entry, added (empty texture, scale 1, offset 0) when missing.
    size_t TextureSlot(int id);
    // Rebuilds ids from names after the lists may have been written from outside.
    void Sync() const;

    Ref<Shader> shader_;
    // Parallel lists, as content describes them; the *Ids_ lists follow the names.
    std::vector<std::string> floatNames_;
    std::vector<float> floatValues_;
    std::vector<std::string> vectorNames_;
    std::vector<Vector4> vectorValues_;
    std::vector<std::string> textureNames_;
    std::vector<Ref<Texture>> textures_;
    std::vector<Vector2> textureScales_;
    std::vector<Vector2> textureOffsets_;
    mutable std::vector<int> floatIds_, vectorIds_, textureIds_;
    mutable bool dirty_ = false;
};

}  // namespace engine
