// The world: the current scene's objects, the frame loop that drives them, and every service.
//
// One frame of RunFrame(dt):
//   1. input edges and time (delta = min(dt, maxDelta) * timeScale);
//   2. OnStart for behaviours that have not started;
//   3. zero or more fixed physics steps: OnPhysicsStep of all, the simulation, contact and trigger calls;
//   4. OnPointerOver for the collider under the pointer;
//   5. OnUpdate of all, then the world systems (tweens, ads, particles), then due routines;
//   6. OnAfterUpdate of all;
//   7. OnPreCull on camera objects, then the GUI passes;
//   8. due destructions (OnDisable, OnDestroy), then a requested scene load, then settings are saved.
// Within a phase the order is creation order; what a phase creates joins from the next phase.
#pragma once
#include <any>
#include <atomic>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectIndex.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Input;
class Cursor;
class Physics;
class Gui;
class Settings;
class Scenes;
class Resources;
class Rendering;
class AssetLookup;
class TypeRegistry;

struct WorldOptions {
    uint64_t seed = 1;
    // Settings file; empty means the user's data directory. Ignored when settingsInMemory.
    std::string settingsPath;
    bool settingsInMemory = false;
    // Root folder of scenes and resources; empty means the built-in content folder.
    std::string contentRoot;
    Screen screen;
    // Whether the world runs inside an authoring editor (the runner and tests: never). Components that
    // clean up misplaced copies of themselves leave them alone in an editor.
    bool editor = false;
    // The component types content and UI bindings may name; null means the process-wide registry.
    TypeRegistry* types = nullptr;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Frames
    void RunFrame(float dt);
    void RunFrames(int count, float dt);

    // ---- Objects
    // A new, active, empty object at the scene's root (or under `parent`).
    SceneObject& CreateObject(std::string name = "GameObject", SceneObject* parent = nullptr);
    // Copies a template or live object into the scene; internal references are remapped to the copy.
    // Null, with an error in the log, when `original` is null.
    SceneObject* Instantiate(const SceneObject* original);
    SceneObject* Instantiate(const SceneObject* original, const Vector3& position,
                             const Quaternion& rotation);
    SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool keepWorldPose = false);
    // Copies several originals into the scene as one (scene loading): references between them are
    // remapped to the copies, and all of them are in place and active before the first hook runs.
    std::vector<SceneObject*> InstantiateScene(const std::vector<const SceneObject*>& originals);
    template <class T>
    T* Instantiate(const T* component, const Vector3& position, const Quaternion& rotation) {
        if (!component) return static_cast<T*>(InstantiateComponent(nullptr, &position, &rotation));
        return static_cast<T*>(InstantiateComponent(component, &position, &rotation));
    }
    // Takes effect at the end of the first frame whose game time has reached now + delay. Several
    // requests for one target: the earliest wins.
    void Destroy(Object* target, float delay = 0);
    void Destroy(Object& target, float delay = 0) { Destroy(&target, delay); }
    void DestroyImmediate(Object* target);
    // An asset made at run time (material, mesh, texture), owned by the world until destroyed.
    template <class T, class... Args>
    T& CreateAsset(Args&&... args) {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *p;
        ownedAssets_.emplace(ref.id().index, std::move(p));
        return ref;
    }

    // ---- Lookups (indexed; live objects of the scene only)
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        return static_cast<T*>(FindFirst(T::StaticType(), includeInactive));
    }
    Component* FindFirst(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachOfType(T::StaticType(), includeInactive,
                      [&out](Component* c) { out.push_back(static_cast<T*>(c)); });
        return out;
    }
    template <class F>
    void ForEachOfType(const TypeInfo& type, bool includeInactive, F&& f) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Calls f(SceneObject&) for each active object with `tag`, in creation order, without building a
    // list (for per-frame counting and target picking).
    template <class F>
    void ForEachWithTag(std::string_view tag, F&& f) const;
    // An active object by name, or by a path of names "Root/Child".
    SceneObject* Find(std::string_view nameOrPath) const;
    std::vector<SceneObject*> FindAllByName(std::string_view name, bool includeInactive = false) const;
    // Every object named `name` (or tagged `tag`), active or not, in creation order with holes (null
    // entries) where objects left; null when no object ever had it. For engine lookups built on them.
    const ObjectIndex<SceneObject>* ObjectsNamed(std::string_view name) const;
    const ObjectIndex<SceneObject>* ObjectsTagged(std::string_view tag) const;
    // Whether any live behaviour overrides OnPointerOver (while none does, no pointer ray is cast).
    bool HasPointerOverBehaviours() const { return pointerOverBehaviours_ > 0; }
    std::vector<SceneObject*> AllActiveObjects() const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return allObjects_.size(); }

    // ---- Messages
    bool SendMessage(SceneObject& target, const std::string& method, const MessageArg& arg = {});

    // ---- Services
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Screen& screen() { return screen_; }
    Input& input() { return *input_; }
    Cursor& cursor() { return *cursor_; }
    Physics& physics() { return *physics_; }
    Gui& gui() { return *gui_; }
    Settings& settings() { return *settings_; }
    Scenes& scenes() { return *scenes_; }
    Resources& resources() { return *resources_; }
    Rendering& rendering() { return *rendering_; }
    // The content's assets and folder for services that sit below the content loader (the Resources).
    AssetLookup& assetLookup();
    const WorldOptions& options() const { return options_; }
    // The registry content loading and UI bindings of this world look types up in.
    TypeRegistry& types() const { return *types_; }
    bool isEditor() const { return options_.editor; }

    // A package's per-world system, made on first use; S needs a constructor taking World&. Each type
    // has a process-wide slot, so the lookup (many a frame) is an index, not a hash of the type's name.
    template <class S>
    S& System() {
        static const size_t slot = NextSystemSlot();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S&>(*systemSlots_[slot]);
        systems_.push_back(std::make_unique<S>(*this));
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = systems_.back().get();
        return static_cast<S&>(*systems_.back());
    }

private:
    // The frame-internal entry points below are for the engine's own services, which are friends:
    // scene loading unloads, the GUI and rendering run their hook passes, physics delivers contacts
    // and triggers. Game code reaches none of them.
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;
    friend class Scenes;
    friend class Gui;
    friend class Rendering;
    friend class Physics;
    friend class ContactTracker;
    template <class F>
    friend void CallGuarded(Component& c, const char* what, F&& f);

    // Runs a hook on a behaviour; an exception becomes an error line naming the component.
    template <class F>
    void Guard(Component& c, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportHookError(c, hook, e.what());
        } catch (...) {
            ReportHookError(c, hook, "unknown exception");
        }
    }
    // Calls f(behaviour) for each active, enabled, started behaviour of `object` that has `hook`.
    template <class F>
    void ForEachWithHook(SceneObject& object, Hook hook, const char* hookName, F&& f);
    // Removes every object of the scene (with OnDisable and OnDestroy); scene loading and teardown.
    void UnloadScene();
    // Runs OnGui of every behaviour that has it, in creation order (one GUI pass).
    void RunGuiHooks();
    // Runs OnPreCull of the behaviours on one camera's object.
    void RunPreCull(SceneObject& cameraObject);
    void ReportHookError(Component& c, const char* hook, const char* what);
    // Routine scheduling (Behaviour::StartRoutine).
    void StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(Behaviour& owner);

    struct DelayedDestroy {
        double due;
        uint64_t order;
        ObjectId target;
        bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Ref<Behaviour> owner;
        double wake;
        bool dead;
    };

    // The hook is a template argument so each pass calls its virtual slot directly.
    template <void (Behaviour::*Hook)()>
    void RunHookList(ObjectIndex<Behaviour>& list, const char* name);
    void RunStarts();
    void RunPhysics();
    // Frame step 4: OnPointerOver on the object whose collider is under the pointer (a ray from the main
    // camera through the pointer position, within the camera's clipping range and culling mask).
    void RoutePointerOver();
    void RunRoutines();
    void ProcessDestroys();
    void CompactIndices();

    // Bookkeeping of live objects.
    void RegisterTree(SceneObject& root);
    void Register(SceneObject& o);
    void Register(Component& c);
    void Unregister(SceneObject& o);
    void Unregister(Component& c);
    void OnComponentAdded(Component& c);
    void Activate(SceneObject& root);
    void Deactivate(SceneObject& root);
    void ActivateBehaviour(Behaviour& b);
    void DeactivateBehaviour(Behaviour& b);
    void QueueStart(Behaviour& b);
    void SetObjectActive(SceneObject& o, bool active);
    void SetBehaviourEnabled(Behaviour& b, bool enabled);
    void ReparentRoot(SceneObject& o, Transform* oldParent, Transform* newParent);
    void Reindex(SceneObject& o, const std::string& oldName, const std::string& oldTag);
    // Whether `target` is this world's to destroy; logs why not (a template, another world's object,
    // an asset it does not own).
    bool CanDestroy(Object& target, const char* call);
    void DestroyNow(Object& target);
    void DestroyObjectNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void TearDownTree(SceneObject& o);  // OnDisable, OnDestroy and unregistering of a subtree
    // Depth first from `root` in child order: each object `enter` accepts (a refused one's subtree is
    // skipped), appended to `order` when given. The one walk behind activation, deactivation and the
    // marking of a scene's roots.
    template <class Enter>
    static void WalkSubtree(SceneObject& root, Enter&& enter, std::vector<Ref<SceneObject>>* order);
    // Walk steps: mark an object active in the hierarchy when it is active itself; mark an active one
    // inactive.
    static bool MarkActive(SceneObject& o);
    static bool MarkInactive(SceneObject& o);
    SceneObject* CloneTree(const SceneObject& src, std::unordered_map<uint32_t, Object*>& map, bool live);
    // The one way a copy enters the scene: cloned with its references remapped, posed (at `position`
    // and `rotation` when given, else where a live original is in the world), made a root, registered
    // and activated.
    SceneObject* Place(const SceneObject& original, const Vector3* position, const Quaternion* rotation);
    SceneObject* FinishInstantiate(SceneObject* copy, const std::unordered_map<uint32_t, Object*>& map);
    Component* InstantiateComponent(const Component* c, const Vector3* position, const Quaternion* rotation);
    ObjectIndex<Component>& TypeList(const TypeInfo& t) const;

    // First, so it goes last: the scene's objects and components are freed into it.
    ComponentPool pool_;
    WorldOptions options_;
    TypeRegistry* types_;
    Time time_;
    Random random_;
    Log log_;
    Screen screen_;

    std::vector<SceneObject*> roots_;  // owned
    ObjectIndex<SceneObject> allObjects_;
    std::unordered_map<std::string, ObjectIndex<SceneObject>> byTag_;
    std::unordered_map<std::string, ObjectIndex<SceneObject>> byName_;
    mutable std::vector<ObjectIndex<Component>> byType_;

    ObjectIndex<Behaviour> updates_, afterUpdates_, physicsSteps_, guis_, preCulls_;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<ObjectId> destroyQueue_;
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<>> delayedDestroys_;
    uint64_t destroyOrder_ = 0;
    std::vector<RoutineEntry> routines_;
    std::unordered_map<uint32_t, std::unique_ptr<Object>> ownedAssets_;

    static size_t NextSystemSlot() {
        static std::atomic<size_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }
    std::vector<std::unique_ptr<WorldSystem>> systems_;  // in the order they were made
    std::vector<WorldSystem*> systemSlots_;              // by type slot; null where none is made

    std::unique_ptr<Input> input_;
    std::unique_ptr<Cursor> cursor_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Gui> gui_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Rendering> rendering_;
    bool tearingDown_ = false;
    bool removedSinceCompaction_ = false;
    size_t pointerOverBehaviours_ = 0;
};

template <class F>
void World::ForEachOfType(const TypeInfo& type, bool includeInactive, F&& f) const {
    const ObjectIndex<Component>& list = TypeList(type);
    for (size_t i = 0; i < list.EntryCount(); ++i) {
        Component* c = list.At(i);
        if (c && (includeInactive || c->object().activeInHierarchy())) f(c);
    }
}

template <class F>
void World::ForEachWithTag(std::string_view tag, F&& f) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return;
    const ObjectIndex<SceneObject>& list = it->second;  // element references survive rehashing
    for (size_t i = 0; i < list.EntryCount(); ++i) {
        SceneObject* o = list.At(i);
        if (o && o->activeInHierarchy()) f(*o);
    }
}

// Runs game code on behalf of component `c` from outside its hooks (UI bindings, tween and advert
// callbacks): an exception becomes an error line naming the component and `what`, as for a hook, and
// the caller goes on.
template <class F>
void CallGuarded(Component& c, const char* what, F&& f) {
    c.world().Guard(c, what, std::forward<F>(f));
}

template <class Enter>
void World::WalkSubtree(SceneObject& root, Enter&& enter, std::vector<Ref<SceneObject>>* order) {
    if (!enter(root)) return;
    if (order) order->emplace_back(root);
    for (Transform* c : root.transform_->children_)
        WalkSubtree(c->object(), enter, order);
}

template <class F>
void World::ForEachWithHook(SceneObject& object, Hook hook, const char* hookName, F&& f) {
    Ref<SceneObject> keep(object);
    const size_t n = object.components().size();
    for (size_t i = 0; i < n && keep && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!HasHook(c->type().hooks, hook)) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->isActiveAndEnabled() || !b->started()) continue;
        Guard(*b, hookName, [&] { f(*b); });
    }
}

}  // namespace engine
