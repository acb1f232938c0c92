// The rendering side of a world: its enabled cameras (OnPreCull before the GUI), its shader catalogue
// and its global shader properties. Nothing reaches pixels; the state is what game code and tests read.
//
// The catalogue file, <content root>/settings/shaders.json, lists each shader's name and properties:
//   {"shaders": [{"name": "Nebrix/NX_AsteroidFade",
//                 "properties": [{"name": "_MainTex", "type": "Texture"},
//                                {"name": "_OuterRadius", "type": "Float", "default": 1},
//                                {"name": "_Color", "type": "Color", "default": [1, 1, 1, 1]}]}]}
// Types: Float, Range, Color, Vector, Texture. Unknown keys, duplicate names and wrong defaults are
// errors naming the file and JSON location; a file with errors adds nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectIndex.h"
#include "engine/core/Ref.h"
#include "engine/data/JsonText.h"
#include "engine/data/Result.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderPropertyType.h"
#include "engine/render/StringHash.h"

namespace engine {

class World;
class Camera;
class Shader;

class Rendering {
public:
    explicit Rendering(World& world);
    ~Rendering();
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;

    // Frame step 7: OnPreCull on the behaviours of each enabled camera's object, cameras by depth
    // (then creation order).
    void PreCull();

    // ---- Cameras (active and enabled ones, in creation order)
    const ObjectIndex<Camera>& cameras() const { return cameras_; }
    void AddCamera(Camera& camera, uint64_t sequence);
    void RemoveCamera(uint64_t sequence);

    // ---- Shader catalogue
    // The catalogue file: <content root>/settings/shaders.json, read on the first lookup.
    std::string CataloguePath() const;
    // A catalogue shader (the file, then those added in code), else a Shader among the content's assets.
    Shader* FindShader(std::string_view name);
    // Adds a shader to the catalogue (replacing one of the same name) and returns it.
    Shader& AddShader(std::string name,
                      const std::vector<std::pair<std::string, ShaderPropertyType>>& properties = {});
    Shader& AddShader(std::unique_ptr<Shader> shader);
    // Reads a catalogue document; errors name `source` and the JSON location. Returns false on any error,
    // in which case nothing of the document is added.
    bool LoadCatalogue(std::string_view text, const std::string& source);
    // The shaders of a parsed catalogue document (settings/shaders.json), or its located errors.
    static Result<std::vector<std::unique_ptr<Shader>>> ReadCatalogue(const Json& doc,
                                                                      const std::string& source);

    // ---- Global shader properties, indexed by property id
    void SetGlobalVector(int id, const Vector4& value);
    Vector4 GetGlobalVector(int id) const;
    void SetGlobalFloat(int id, float value);
    float GetGlobalFloat(int id) const;

private:
    void EnsureCatalogue();

    World& world_;
    ObjectIndex<Camera> cameras_;
    std::vector<Ref<Camera>> preCullOrder_;  // reused every frame
    std::vector<std::unique_ptr<Shader>> shaders_;
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> shaderIndex_;
    bool catalogueLoaded_ = false;
    std::vector<Vector4> globalVectors_;
    std::vector<float> globalFloats_;
};

}  // namespace engine
