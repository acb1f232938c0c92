// Material property storage: small parallel lists searched by property id.
#include "engine/render/Material.h"

#include "engine/core/Fields.h"

namespace engine {

// Stores property values in groups of lists where one index ties together a name, its id and its
// value. Fields lets a visitor rewrite the names and values and then raises dirty_; the next value
// getter or setter calls Sync, which evens out the lengths and rebuilds the ids before Find
// searches them. Setters overwrite a found entry or append to every list of the group, so the
// lists stay aligned without another Sync. Float and vector getters fall back to the shader's
// default, texture getters to fixed neutral values.
Material::Material(const Ref<Shader>& shader) : shader_(shader) {
    // The name is taken once, here; SetShader later leaves it alone. Without a shader the name
    // keeps its default.
    if (Shader* s = shader_.get()) name = s->name;
}

Material::Material(const Material& other) : Asset() {
    // The copy starts with dirty_ false and so will not rebuild its ids by itself; the source must
    // be in step before its lists are copied.
    other.Sync();
    name = other.name + " (Instance)";
    shader_ = other.shader_;
    floatNames_ = other.floatNames_;
    floatValues_ = other.floatValues_;
    vectorNames_ = other.vectorNames_;
    vectorValues_ = other.vectorValues_;
    textureNames_ = other.textureNames_;
    textures_ = other.textures_;
    textureScales_ = other.textureScales_;
    textureOffsets_ = other.textureOffsets_;
    floatIds_ = other.floatIds_;
    vectorIds_ = other.vectorIds_;
    textureIds_ = other.textureIds_;
}

int Material::ColorId() {
    // Looked up on the first call only; later calls reuse the id.
    static const int id = Shader::PropertyToId("_Color");
    return id;
}

int Material::MainTexId() {
    static const int id = Shader::PropertyToId("_MainTex");
    return id;
}

int Material::Find(const std::vector<int>& ids, int id) {
    // The first match wins, so when content repeats a name, the later entry is neither read nor
    // written through its id.
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == id) return static_cast<int>(i);
    return -1;
}

void Material::Sync() const {
    if (!dirty_) return;
    // Const getters reach this too, so dirty_ and the id lists are mutable; the value lists are
    // not, hence the cast below. Names decide the length: with 2 names and 3 values the third
    // value is dropped, with 1 value a neutral second one is added.
    dirty_ = false;
    auto& self = const_cast<Material&>(*this);
    // Lists written from content may be short; missing values take the neutral ones.
    self.floatValues_.resize(floatNames_.size(), 0.0f);
    self.vectorValues_.resize(vectorNames_.size(), Vector4{});
    self.textures_.resize(textureNames_.size());
    self.textureScales_.resize(textureNames_.size(), Vector2(1.0f, 1.0f));
    self.textureOffsets_.resize(textureNames_.size(), Vector2(0.0f, 0.0f));
    auto ids = [](const std::vector<std::string>& names, std::vector<int>& out) {
        out.clear();
        for (const std::string& n : names)
            out.push_back(Shader::PropertyToId(n));
    };
    ids(floatNames_, floatIds_);
    ids(vectorNames_, vectorIds_);
    ids(textureNames_, textureIds_);
}

float Material::GetFloat(int id) const {
    Sync();
    const int i = Find(floatIds_, id);
    if (i >= 0) return floatValues_[static_cast<size_t>(i)];
    if (const Shader* s = shader_.get()) {
        const int p = s->IndexOf(id);
        // Shader defaults are held as vectors; a float property uses the x component.
        if (p >= 0) return s->PropertyDefaultAt(p).x;
    }
    return 0.0f;
}

void Material::SetFloat(int id, float value) {
    Sync();
    const int i = Find(floatIds_, id);
    if (i >= 0) {
        floatValues_[static_cast<size_t>(i)] = value;
        return;
    }
    // The name is stored beside the id because Fields passes on only names and values, and Sync
    // derives the ids from the names again.
    floatNames_.push_back(Shader::PropertyName(id));
    floatValues_.push_back(value);
    floatIds_.push_back(id);
}

Vector4 Material::GetVector(int id) const {
    Sync();
    const int i = Find(vectorIds_, id);
    if (i >= 0) return vectorValues_[static_cast<size_t>(i)];
    if (const Shader* s = shader_.get()) {
        const int p = s->IndexOf(id);
        if (p >= 0) return s->PropertyDefaultAt(p);
    }
    return {};
}

void Material::SetVector(int id, const Vector4& value) {
    Sync();
    const int i = Find(vectorIds_, id);
    if (i >= 0) {
        vectorValues_[static_cast<size_t>(i)] = value;
        return;
    }
    vectorNames_.push_back(Shader::PropertyName(id));
    vectorValues_.push_back(value);
    vectorIds_.push_back(id);
}

size_t Material::TextureSlot(int id) {
    Sync();
    const int i = Find(textureIds_, id);
    if (i >= 0) return static_cast<size_t>(i);
    // All five texture lists grow together. Setting only a scale therefore also creates an entry,
    // whose texture stays empty.
    textureNames_.push_back(Shader::PropertyName(id));
    textures_.emplace_back();
    textureScales_.emplace_back(1.0f, 1.0f);
    textureOffsets_.emplace_back(0.0f, 0.0f);
    textureIds_.push_back(id);
    return textureIds_.size() - 1;
}

Ref<Texture> Material::GetTexture(int id) const {
    Sync();
    const int i = Find(textureIds_, id);
    // Unlike floats and vectors, an unset texture does not consult the shader.
    return i >= 0 ? textures_[static_cast<size_t>(i)] : Ref<Texture>();
}

void Material::SetTexture(int id, const Ref<Texture>& texture) {
    // TextureSlot may grow textures_, but it finishes before the element is looked up, so the
    // reference is to the current storage.
    textures_[TextureSlot(id)] = texture;
}

Vector2 Material::GetTextureScale(int id) const {
    Sync();
    const int i = Find(textureIds_, id);
    return i >= 0 ? textureScales_[static_cast<size_t>(i)] : Vector2(1.0f, 1.0f);
}

void Material::SetTextureScale(int id, const Vector2& scale) {
    textureScales_[TextureSlot(id)] = scale;
}

Vector2 Material::GetTextureOffset(int id) const {
    Sync();
    const int i = Find(textureIds_, id);
    return i >= 0 ? textureOffsets_[static_cast<size_t>(i)] : Vector2(0.0f, 0.0f);
}

void Material::SetTextureOffset(int id, const Vector2& offset) {
    textureOffsets_[TextureSlot(id)] = offset;
}

bool Material::HasProperty(int id) const {
    // With a shader its declaration alone decides: a value set under an undeclared name gives
    // false here, though its getter still returns it.
    if (const Shader* s = shader_.get()) return s->HasProperty(id);
    Sync();
    return Find(floatIds_, id) >= 0 || Find(vectorIds_, id) >= 0 || Find(textureIds_, id) >= 0;
}

std::string Material::Validate() const {
    auto check = [](const char* names, size_t n, const char* values, size_t m) -> std::string {
        // Too few values are fine, since Sync fills them in; only a surplus is reported. Three
        // floatValues for two floatNames give "floatValues has 3 entries but floatNames only 2;
        // give one name per value".
        if (m <= n) return {};
        return std::string(values) + " has " + std::to_string(m) + " entries but " + names + " only " +
               std::to_string(n) + "; give one name per value";
    };
    // Sync is deliberately not called first: it would cut the surplus and leave nothing to report.
    // Only the first inconsistency found is returned.
    std::string e = check("floatNames", floatNames_.size(), "floatValues", floatValues_.size());
    if (e.empty()) e = check("vectorNames", vectorNames_.size(), "vectorValues", vectorValues_.size());
    if (e.empty()) e = check("textureNames", textureNames_.size(), "textures", textures_.size());
    if (e.empty()) e = check("textureNames", textureNames_.size(), "textureScales", textureScales_.size());
    if (e.empty()) e = check("textureNames", textureNames_.size(), "textureOffsets", textureOffsets_.size());
    return e;
}

void Material::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("shader", shader_, "The shader the material draws with");
    f("floatNames", floatNames_, "Names of the float properties set, in the order of floatValues");
    f("floatValues", floatValues_, "Values of the float properties named in floatNames");
    f("vectorNames", vectorNames_, "Names of the colour and vector properties set (\"_Color\")");
    f("vectorValues", vectorValues_, "Values of the properties named in vectorNames");
    f("textureNames", textureNames_, "Names of the texture properties set (\"_MainTex\")");
    f("textures", textures_, "Textures of the properties named in textureNames");
    f("textureScales", textureScales_, "Scale of each texture in textureNames; unset: (1, 1)");
    f("textureOffsets", textureOffsets_, "Offset of each texture in textureNames; unset: (0, 0)");
    // Raised after a visit that only read as well; that costs one rebuild at the next access.
    dirty_ = true;  // the visitor may have written the lists
}

}  // namespace engine
