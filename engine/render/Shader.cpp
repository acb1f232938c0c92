// Shader properties, the process-wide property-name table and the world-level lookups.
#include "engine/render/Shader.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/Rendering.h"
#include "engine/render/StringHash.h"

namespace engine {

namespace {

// Ids start at 1 so that a zero-initialised id never names a property.
struct PropertyTable {
    // Guards ids and names together, as they must always describe the same set of names.
    std::mutex mutex;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> ids;
    // The single empty string takes index 0, which makes the first real name's id 1.
    std::deque<std::string> names{std::string()};  // stable references; index = id
};

PropertyTable& Table() {
    // A local static is built on first call, so the table is ready even for callers that run
    // during static initialisation.
    static PropertyTable table;
    return table;
}

}  // namespace

// Gives a name its id, adding it on first sight. The next id is the current size of names, so the
// first two names get 1 and 2. Entries are never removed, so an id holds for the life of the
// process.
int Shader::PropertyToId(std::string_view name) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.ids.find(name);
    if (it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    PropertyTable& t = Table();
    std::lock_guard lock(t.mutex);
    // Zero, negative and unissued ids all give the empty string in slot 0.
    if (id <= 0 || static_cast<size_t>(id) >= t.names.size()) return t.names[0];
    return t.names[static_cast<size_t>(id)];
}

Ref<Shader> Shader::Find(World& world, std::string_view name) {
    return Ref<Shader>(world.rendering().FindShader(name));
}

void Shader::SetGlobalVector(World& world, int id, const Vector4& value) {
    world.rendering().SetGlobalVector(id, value);
}
void Shader::SetGlobalVector(World& world, std::string_view name, const Vector4& value) {
    world.rendering().SetGlobalVector(PropertyToId(name), value);
}
Vector4 Shader::GetGlobalVector(World& world, int id) {
    return world.rendering().GetGlobalVector(id);
}
Vector4 Shader::GetGlobalVector(World& world, std::string_view name) {
    // Reading by name also enters an unknown name into the table; its value is then the default
    // one.
    return world.rendering().GetGlobalVector(PropertyToId(name));
}
void Shader::SetGlobalFloat(World& world, int id, float value) {
    world.rendering().SetGlobalFloat(id, value);
}
void Shader::SetGlobalFloat(World& world, std::string_view name, float value) {
    world.rendering().SetGlobalFloat(PropertyToId(name), value);
}
float Shader::GetGlobalFloat(World& world, int id) {
    return world.rendering().GetGlobalFloat(id);
}
float Shader::GetGlobalFloat(World& world, std::string_view name) {
    return world.rendering().GetGlobalFloat(PropertyToId(name));
}

void Shader::AddProperty(std::string_view propertyName, ShaderPropertyType type,
                         const Vector4& defaultValue) {
    // Brings ids_ in line with the lists first; otherwise the search could miss a property and the
    // appends would leave the lists out of step.
    Sync();
    const int id = PropertyToId(propertyName);
    const int at = IndexOf(id);
    // Declaring a property again replaces its type and default but keeps its index.
    if (at >= 0) {
        propertyTypes_[static_cast<size_t>(at)] = type;
        propertyDefaults_[static_cast<size_t>(at)] = defaultValue;
        return;
    }
    // The four lists are parallel and must grow together, since one index is used for all of them.
    propertyNames_.emplace_back(propertyName);
    propertyTypes_.push_back(type);
    propertyDefaults_.push_back(defaultValue);
    ids_.push_back(id);
}

int Shader::propertyCount() const {
    Sync();
    return static_cast<int>(propertyNames_.size());
}

// Returns the position in the property lists, or -1 when the shader does not declare the id.
int Shader::IndexOf(int id) const {
    Sync();
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return static_cast<int>(i);
    return -1;
}

const std::string& Shader::PropertyNameAt(int index) const {
    Sync();
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and
    // throws too.
    return propertyNames_.at(static_cast<size_t>(index));
}

ShaderPropertyType Shader::PropertyTypeAt(int index) const {
    Sync();
    return propertyTypes_.at(static_cast<size_t>(index));
}

const Vector4& Shader::PropertyDefaultAt(int index) const {
    Sync();
    return propertyDefaults_.at(static_cast<size_t>(index));
}

void Shader::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("propertyNames", propertyNames_, "Names of the properties the shader declares (\"_Color\")");
    f("propertyTypes", propertyTypes_, "Type of each property, in the order of propertyNames");
    f("propertyDefaults", propertyDefaults_,
      "Default of each property (a float's is x), in the order of propertyNames");
    // Makes the next access run Sync, which rebuilds the ids from the names.
    dirty_ = true;  // the visitor may have written the lists
}

// Restores the parallel lists lazily, so the const readers can call it and pay only after a visit.
void Shader::Sync() const {
    if (!dirty_) return;
    dirty_ = false;
    auto& self = const_cast<Shader&>(*this);
    // Lists written from content may be short; missing entries take neutral values.
    self.propertyTypes_.resize(propertyNames_.size(), ShaderPropertyType::Float);
    // Resizing also cuts: with 3 names, 1 default gains two neutral ones, and 5 defaults lose the
    // last two.
    self.propertyDefaults_.resize(propertyNames_.size(), Vector4{});
    ids_.clear();
    for (const std::string& n : propertyNames_)
        ids_.push_back(PropertyToId(n));
}

}  // namespace engine
