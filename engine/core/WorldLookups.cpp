// World: indexed lookups, messages by name, and the indices behind them.
#include "engine/core/World.h"

namespace engine {

// The list for a type is made on first request, even from const lookups: index 7 with three lists
// present grows the table to 8. Growing may move the lists, so do not keep the reference across
// another call.
ObjectIndex<Component>& World::TypeList(const TypeInfo& t) const {
    if (byType_.size() <= t.index) byType_.resize(t.index + 1);
    return byType_[t.index];
}

// Register files a component under each of its base types, so asking for a base also finds derived
// ones. Only the object's active state is tested; a disabled behaviour on an active object is
// still returned.
Component* World::FindFirst(const TypeInfo& type, bool includeInactive) const {
    const ObjectIndex<Component>& list = TypeList(type);
    if (includeInactive) return list.First();
    for (size_t i = 0; i < list.EntryCount(); ++i) {
        Component* c = list.At(i);
        if (c && c->object_->activeInHierarchy_) return c;
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    // Removals leave null entries until CompactIndices, so EntryCount can exceed the number of
    // live objects and each entry must be tested.
    for (size_t i = 0; i < it->second.EntryCount(); ++i) {
        SceneObject* o = it->second.At(i);
        if (o && o->activeInHierarchy_) return o;
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (size_t i = 0; i < it->second.EntryCount(); ++i) {
        SceneObject* o = it->second.At(i);
        if (o && o->activeInHierarchy_) out.push_back(o);
    }
    return out;
}

// A plain name gives the first active object so named; a path must start at a root.
// "Ship/Hull/Gun" looks up "Ship", then hands "Hull/Gun" to that root's transform. If this fails
// or ends on an inactive object, the next root of the same name is tried.
SceneObject* World::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    auto it = byName_.find(std::string(first));
    if (it == byName_.end()) return nullptr;
    for (size_t i = 0; i < it->second.EntryCount(); ++i) {
        SceneObject* o = it->second.At(i);
        if (!o || !o->activeInHierarchy_) continue;
        if (slash == std::string_view::npos) return o;
        if (o->transform_->parent_) continue;  // a path starts at a root
        Transform* t = o->transform_->Find(nameOrPath.substr(slash + 1));
        if (t && t->object().activeInHierarchy_) return &t->object();
    }
    return nullptr;
}

// Null means the name was never filed. A list that has emptied stays in the map, so a result can
// also hold no objects. Inactive objects are included.
const ObjectIndex<SceneObject>* World::ObjectsNamed(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : &it->second;
}

const ObjectIndex<SceneObject>* World::ObjectsTagged(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    return it == byTag_.end() ? nullptr : &it->second;
}

std::vector<SceneObject*> World::FindAllByName(std::string_view name, bool includeInactive) const {
    std::vector<SceneObject*> out;
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return out;
    for (size_t i = 0; i < it->second.EntryCount(); ++i) {
        SceneObject* o = it->second.At(i);
        if (o && (includeInactive || o->activeInHierarchy_)) out.push_back(o);
    }
    return out;
}

std::vector<SceneObject*> World::AllActiveObjects() const {
    std::vector<SceneObject*> out;
    // An upper bound, since inactive objects are counted too.
    out.reserve(allObjects_.size());
    for (size_t i = 0; i < allObjects_.EntryCount(); ++i) {
        SceneObject* o = allObjects_.At(i);
        if (o && o->activeInHierarchy_) out.push_back(o);
    }
    return out;
}

// ---- Messages

bool World::SendMessage(SceneObject& target, const std::string& method, const MessageArg& arg) {
    // The called method may destroy the target, so the loop tests this handle before reading
    // components_ again.
    Ref<SceneObject> keep(target);
    bool received = false;
    // Fixed up front so that components added by a receiver do not get the message; the current
    // size is tested as well because some may be removed.
    const size_t n = target.components_.size();
    for (size_t i = 0; i < n && keep && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        const MethodSet* m = c->type().FindMethod(method);
        if (!m) continue;
        // Counts as received even when Invoke then reports failure.
        received = true;
        std::string error;
        bool ok = true;
        Guard(*c, method.c_str(), [&] { ok = m->Invoke(*c, arg, error); });
        if (!ok)
            log_.Error("SendMessage '" + method + "' to " + c->type().DisplayName() + " on '" +
                       target.name() + "': " + error);
    }
    return received;
}

void World::RegisterTree(SceneObject& root) {
    Register(root);
    for (Transform* c : root.transform_->children_)
        RegisterTree(c->object());
}

// Entries are keyed by sequence_, which Unregister needs to find them again. Components present
// now go in with the object; later ones come through OnComponentAdded.
void World::Register(SceneObject& o) {
    allObjects_.Add(o.sequence_, &o);
    byTag_[*o.tag_].Add(o.sequence_, &o);
    byName_[o.name_].Add(o.sequence_, &o);
    for (auto& c : o.components_)
        Register(*c);
}

void World::Register(Component& c) {
    for (const TypeInfo* t = &c.type(); t; t = t->base)
        TypeList(*t).Add(c.sequence_, &c);
    const uint32_t hooks = c.type().hooks;
    if (hooks == 0) return;
    // The cast relies on only Behaviour types having hooks.
    auto* b = static_cast<Behaviour*>(&c);
    if (HasHook(hooks, Hook::Update)) updates_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::AfterUpdate)) afterUpdates_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::PhysicsStep)) physicsSteps_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::Gui)) guis_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::PreCull)) preCulls_.Add(c.sequence_, b);
    // A plain count, so each increment here needs its decrement in Unregister.
    if (HasHook(hooks, Hook::PointerOver)) ++pointerOverBehaviours_;
}

void World::Unregister(SceneObject& o) {
    removedSinceCompaction_ = true;
    allObjects_.Remove(o.sequence_);
    // Looks under the current tag and name, so Reindex must have followed any change to them;
    // otherwise the old list keeps a pointer to the object.
    if (auto it = byTag_.find(*o.tag_); it != byTag_.end()) it->second.Remove(o.sequence_);
    if (auto it = byName_.find(o.name_); it != byName_.end()) it->second.Remove(o.sequence_);
    for (auto& c : o.components_)
        Unregister(*c);
}

void World::Unregister(Component& c) {
    removedSinceCompaction_ = true;
    for (const TypeInfo* t = &c.type(); t; t = t->base)
        TypeList(*t).Remove(c.sequence_);
    const uint32_t hooks = c.type().hooks;
    if (hooks == 0) return;
    if (HasHook(hooks, Hook::Update)) updates_.Remove(c.sequence_);
    if (HasHook(hooks, Hook::AfterUpdate)) afterUpdates_.Remove(c.sequence_);
    if (HasHook(hooks, Hook::PhysicsStep)) physicsSteps_.Remove(c.sequence_);
    if (HasHook(hooks, Hook::Gui)) guis_.Remove(c.sequence_);
    if (HasHook(hooks, Hook::PreCull)) preCulls_.Remove(c.sequence_);
    if (HasHook(hooks, Hook::PointerOver)) --pointerOverBehaviours_;
}

// Called after the name or tag has changed, with the old values. The object keeps its sequence_ in
// the new list, and a value that did not change leaves its list alone.
void World::Reindex(SceneObject& o, const std::string& oldName, const std::string& oldTag) {
    if (o.destroyPending_) return;
    removedSinceCompaction_ = true;
    if (oldName != o.name_) {
        if (auto it = byName_.find(oldName); it != byName_.end()) it->second.Remove(o.sequence_);
        byName_[o.name_].Add(o.sequence_, &o);
    }
    if (oldTag != *o.tag_) {
        if (auto it = byTag_.find(oldTag); it != byTag_.end()) it->second.Remove(o.sequence_);
        byTag_[*o.tag_].Add(o.sequence_, &o);
    }
}

// Closes the holes left by removals. Entries change position, so it must not run while a loop is
// walking one of these lists by index.
void World::CompactIndices() {
    if (!removedSinceCompaction_) return;  // holes come only from removals
    removedSinceCompaction_ = false;
    auto compact = [](auto& index) {
        if (index.NeedsCompaction()) index.Compact();
    };
    compact(allObjects_);
    compact(updates_);
    compact(afterUpdates_);
    compact(physicsSteps_);
    compact(guis_);
    compact(preCulls_);
    for (auto& l : byType_)
        compact(l);
    for (auto& [k, l] : byTag_)
        compact(l);
    for (auto& [k, l] : byName_)
        compact(l);
}

}  // namespace engine
