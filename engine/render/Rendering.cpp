// Cameras before the GUI, the shader catalogue and the global shader properties of a world.
#include "engine/render/Rendering.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetLookup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/ErrorList.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonText.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"

namespace engine {

// Keeps a world's enabled cameras, its shaders by name and its global shader values. Each frame
// PreCull sorts a snapshot of the cameras and runs the callbacks on their objects. Shader lookups
// and additions first pass through EnsureCatalogue, which loads the catalogue file once, so that
// later additions replace its entries by name. Documents are checked whole by ReadCatalogue before
// any of their shaders reach AddShader. Global values sit in vectors indexed directly by property
// id.
Rendering::Rendering(World& world) : world_(world) {}
// Defined here, where Shader is a complete type, because the header only declares it and
// destroying the unique_ptr list needs the full class.
Rendering::~Rendering() = default;

// ---- Cameras

void Rendering::AddCamera(Camera& camera, uint64_t sequence) {
    cameras_.Add(sequence, &camera);
}

void Rendering::RemoveCamera(uint64_t sequence) {
    cameras_.Remove(sequence);
}

void Rendering::PreCull() {
    // Snapshot first: OnPreCull may enable, disable or destroy cameras.
    preCullOrder_.clear();
    // An entry can be null, so the loop runs over entries and keeps only those that still hold a
    // camera.
    for (size_t i = 0; i < cameras_.EntryCount(); ++i)
        if (Camera* c = cameras_.At(i)) preCullOrder_.emplace_back(c);
    // Insertion sort by depth keeps creation order among equal depths and never allocates.
    for (size_t i = 1; i < preCullOrder_.size(); ++i) {
        // Copied out because the shifting below overwrites this slot.
        Ref<Camera> cur = preCullOrder_[i];
        const float d = cur->depth;
        size_t j = i;
        // The strict comparison stops at an equal depth, which keeps creation order. Cameras A, B,
        // C with depths 1, 0, 0 become B, A, C after the first pass and B, C, A after the second.
        for (; j > 0 && preCullOrder_[j - 1]->depth > d; --j)
            preCullOrder_[j] = preCullOrder_[j - 1];
        preCullOrder_[j] = cur;
    }
    for (const Ref<Camera>& ref : preCullOrder_) {
        // Resolved and tested anew for each camera, since a callback earlier in this loop may have
        // destroyed or disabled it.
        Camera* c = ref.get();
        if (c && c->isActiveAndEnabled()) world_.RunPreCull(c->object());
    }
    // Left until the callbacks are done, so entries dropped during them are cleared out in the
    // same frame.
    if (cameras_.NeedsCompaction()) cameras_.Compact();
}

// ---- Shader catalogue

std::string Rendering::CataloguePath() const {
    return (world_.assetLookup().contentRoot() / "settings" / "shaders.json").string();
}

void Rendering::EnsureCatalogue() {
    if (catalogueLoaded_) return;
    // Set before loading, because LoadCatalogue and AddShader both call back into this method and
    // would otherwise recurse without end. It also means that a missing file is tried, and warned
    // about, only once.
    catalogueLoaded_ = true;
    const std::string path = CataloguePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        world_.log().Warning(
            "Shader catalogue '" + path +
            "' could not be read: only shaders added in code or listed among the content's assets can "
            "be found. Check the content root (WorldOptions::contentRoot).");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The result can be ignored: LoadCatalogue has logged each error itself, and a failed file
    // leaves the catalogue as it was.
    LoadCatalogue(text.str(), path);
}

bool Rendering::LoadCatalogue(std::string_view text, const std::string& source) {
    EnsureCatalogue();  // the file first, so what is loaded here can replace its entries
    // The lambda lets a parse failure and a content failure end in the same Result, so both are
    // logged by one loop.
    Result<std::vector<std::unique_ptr<Shader>>> read =
        [&]() -> Result<std::vector<std::unique_ptr<Shader>>> {
        Result<Json> doc = JsonFile::Parse(text, source);
        if (!doc) return doc.TakeErrors();
        return ReadCatalogue(*doc, source);
    }();
    if (!read) {
        for (const ContentError& e : read.errors())
            world_.log().Error(e.ToString());
        return false;
    }
    // Reached only when the whole document was accepted, which is what makes loading all or
    // nothing. A shader of a name already present takes that one's place.
    for (auto& s : *read)
        AddShader(std::move(s));
    return true;
}

// Static and free of side effects on any catalogue: it builds the shaders in a local list. Errors
// do not end the loops, so one call can report problems in several shaders; a single error
// discards the whole list at the end.
Result<std::vector<std::unique_ptr<Shader>>> Rendering::ReadCatalogue(const Json& doc,
                                                                      const std::string& source) {
    using json = Json;
    ErrorList errors(source);
    auto fail = [&](const std::string& where, const std::string& what) { errors.At(where, what); };
    std::vector<std::unique_ptr<Shader>> parsed;
    if (!doc.is_object() || !doc.contains("shaders") || !doc["shaders"].is_array()) {
        fail("/", "expected an object with a \"shaders\" array");
    } else {
        const json& list = doc["shaders"];
        std::unordered_map<std::string, size_t> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "/shaders/" + std::to_string(i);
            const json& s = list[i];
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                s["name"].get<std::string>().empty()) {
                fail(at, "expected an object with a non-empty \"name\" string");
                continue;
            }
            // An unknown key is recorded but does not end the entry, so its properties are still
            // checked.
            for (auto it = s.begin(); it != s.end(); ++it)
                if (it.key() != "name" && it.key() != "properties") fail(at + "/" + it.key(), "unknown key");
            auto shader = std::make_unique<Shader>(s["name"].get<std::string>());
            // Catches a repeat within this document only; replacing a shader from an earlier
            // document is allowed.
            if (!seen.emplace(shader->name, i).second)
                fail(at + "/name", "shader '" + shader->name + "' is listed twice");
            if (s.contains("properties")) {
                const json& props = s["properties"];
                if (!props.is_array()) {
                    fail(at + "/properties", "expected an array");
                    // Leaving the shader out of the list loses nothing, since the recorded error
                    // already rejects the document.
                    continue;
                }
                for (size_t k = 0; k < props.size(); ++k) {
                    const std::string pat = at + "/properties/" + std::to_string(k);
                    const json& p = props[k];
                    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                        !p.contains("type") || !p["type"].is_string()) {
                        fail(pat, "expected an object with \"name\" and \"type\" strings");
                        continue;
                    }
                    for (auto it = p.begin(); it != p.end(); ++it)
                        if (it.key() != "name" && it.key() != "type" && it.key() != "default")
                            fail(pat + "/" + it.key(), "unknown key");
                    const std::string pname = p["name"].get<std::string>();
                    int64_t typeValue = 0;
                    // The type word is looked up in the enum's registered names, and typeValue is
                    // used only when that succeeds.
                    if (!EnumNames<ShaderPropertyType>::Info().ValueOf(p["type"].get<std::string>(),
                                                                       typeValue)) {
                        fail(pat + "/type", "unknown property type '" + p["type"].get<std::string>() +
                                                "' (expected Float, Range, Color, Vector or Texture)");
                        continue;
                    }
                    const auto type = static_cast<ShaderPropertyType>(typeValue);
                    // Must come before AddProperty, which would quietly overwrite the earlier
                    // declaration instead of refusing the second.
                    if (shader->HasProperty(pname)) {
                        fail(pat + "/name", "property '" + pname + "' is declared twice");
                        continue;
                    }
                    Vector4 def;
                    if (p.contains("default")) {
                        const json& d = p["default"];
                        const bool scalar =
                            type == ShaderPropertyType::Float || type == ShaderPropertyType::Range;
                        const bool vec =
                            type == ShaderPropertyType::Color || type == ShaderPropertyType::Vector;
                        // A Float or Range default goes into x alone, so 0.5 sets def.x to 0.5. A
                        // Color or Vector needs exactly four numbers. A Texture is neither scalar
                        // nor vec, so any default given for it reaches the error branch.
                        if (scalar && d.is_number()) {
                            def.x = d.get<float>();
                        } else if (vec && d.is_array() && d.size() == 4 && d[0].is_number() &&
                                   d[1].is_number() && d[2].is_number() && d[3].is_number()) {
                            def = {d[0].get<float>(), d[1].get<float>(), d[2].get<float>(),
                                   d[3].get<float>()};
                        } else {
                            fail(pat + "/default", scalar ? "expected a number"
                                                   : vec  ? "expected an array of 4 numbers"
                                                          : "a texture property takes no default");
                            continue;
                        }
                    }
                    shader->AddProperty(pname, type, def);
                }
            }
            parsed.push_back(std::move(shader));
        }
    }
    if (!errors.empty()) return errors.Take();
    return parsed;
}

// The catalogue is asked first, so its shader hides a content asset of the same name.
Shader* Rendering::FindShader(std::string_view name) {
    EnsureCatalogue();
    auto it = shaderIndex_.find(name);
    if (it != shaderIndex_.end()) return shaders_[it->second].get();
    // Shaders may also be listed among the content's named assets.
    return world_.assetLookup().FindAsset<Shader>(name);
}

Shader& Rendering::AddShader(std::string name,
                             const std::vector<std::pair<std::string, ShaderPropertyType>>& properties) {
    auto shader = std::make_unique<Shader>(std::move(name));
    for (const auto& [n, t] : properties)
        shader->AddProperty(n, t);
    return AddShader(std::move(shader));
}

// Owns the shader from here on. The index maps a name to a slot in shaders_, and slots are never
// removed, so stored indices stay valid.
Shader& Rendering::AddShader(std::unique_ptr<Shader> shader) {
    EnsureCatalogue();  // the file first, so shaders added in code replace its entries
    auto it = shaderIndex_.find(shader->name);
    if (it != shaderIndex_.end()) {
        // The slot is reused and the index needs no change, as the name is the same. The shader
        // held there before is destroyed, so references to it end here.
        shaders_[it->second] = std::move(shader);
        return *shaders_[it->second];
    }
    // The size before the push is the new shader's slot: with 3 shaders present it gets index 3.
    // The name must be read before the pointer is moved away.
    shaderIndex_.emplace(shader->name, shaders_.size());
    shaders_.push_back(std::move(shader));
    return *shaders_.back();
}

// ---- Global shader properties

void Rendering::SetGlobalVector(int id, const Vector4& value) {
    // Property ids start at 1, so zero and negative ids are ignored; the test also keeps the cast
    // to size_t from wrapping.
    if (id <= 0) return;
    // The vector grows to id + 1, so setting id 5 on an empty one makes 6 slots, and the unset
    // ones hold default values.
    if (globalVectors_.size() <= static_cast<size_t>(id)) globalVectors_.resize(static_cast<size_t>(id) + 1);
    globalVectors_[static_cast<size_t>(id)] = value;
}

// An id that is not positive or lies beyond the vector reads as a default Vector4, the same as a
// slot that was never set.
Vector4 Rendering::GetGlobalVector(int id) const {
    return id > 0 && static_cast<size_t>(id) < globalVectors_.size() ? globalVectors_[static_cast<size_t>(id)]
                                                                     : Vector4{};
}

// Stored apart from the vectors: setting a float leaves the vector of the same id unchanged.
void Rendering::SetGlobalFloat(int id, float value) {
    if (id <= 0) return;
    if (globalFloats_.size() <= static_cast<size_t>(id)) globalFloats_.resize(static_cast<size_t>(id) + 1);
    globalFloats_[static_cast<size_t>(id)] = value;
}

// Never fails: an unset or invalid id reads as 0.
float Rendering::GetGlobalFloat(int id) const {
    return id > 0 && static_cast<size_t>(id) < globalFloats_.size() ? globalFloats_[static_cast<size_t>(id)]
                                                                    : 0.0f;
}

}  // namespace engine
