// The frame loop, object bookkeeping, instantiation and destruction.
//
// Sections: construction | frame loop | creation and instantiation | activation | destruction |
// lookups | messages | routines | indices.
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/Fields.h"
#include "engine/gui/Gui.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Rendering.h"
#include "engine/settings/Settings.h"

namespace engine {

// ---- Construction

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
    screen_ = options_.screen;
    // Each service below gets a reference to a world that is still being built. A service
    // constructor may use the members initialised so far and the services made above it, but
    // pointers further down this list are still null, so the order matters.
    input_ = std::make_unique<Input>(*this);
    cursor_ = std::make_unique<Cursor>();
    physics_ = std::make_unique<Physics>(*this);
    gui_ = std::make_unique<Gui>(*this);
    settings_ = std::make_unique<Settings>(log_, options_.settingsPath, options_.settingsInMemory);
    resources_ = std::make_unique<Resources>(*this);
    scenes_ = std::make_unique<Scenes>(*this);
    rendering_ = std::make_unique<Rendering>(*this);
}

// Teardown goes from users to what they use. UnloadScene runs OnDisable and OnDestroy while the
// services, systems and run-time assets still exist; the flush comes after it so that settings
// written by those hooks are saved too. The systems go only then, because UnloadScene calls
// OnSceneUnload on them.
World::~World() {
    tearingDown_ = true;
    UnloadScene();
    settings_->Flush();
    systems_.clear();
    ownedAssets_.clear();
    scenes_.reset();
    resources_.reset();
}

// ---- Frame loop

void World::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        RunFrame(dt);
}

void World::RunFrame(float dt) {
    if (!(dt >= 0)) dt = 0;  // also catches NaN
    Time& t = time_;
    ++t.frameCount_;
    t.unscaledDelta_ = dt;
    t.unscaledNow_ += dt;
    // A negative or NaN timeScale counts as 0, so game time can stand still but never runs
    // backwards.
    const float scale = t.timeScale >= 0 ? t.timeScale : 0;
    // The cap applies before the scale. With a maxDelta_ of 0.1, a dt of 0.5 and a timeScale of 2,
    // delta_ is 0.2, while unscaledDelta_ keeps the full 0.5.
    t.delta_ = std::min(dt, t.maxDelta_) * scale;
    t.now_ += t.delta_;
    log_.SetClock(t.frameCount_, t.now_);

    input_->BeginFrame(dt);                                   // 1
    RunStarts();                                              // 2
    RunPhysics();                                             // 3
    physics_->DispatchPointerOver();                          // 4
    RunHookList(updates_, &Behaviour::OnUpdate, "OnUpdate");  // 5
    // The size is read again on each turn and the access is by index, because an OnFrameUpdate may
    // create a system through System(), which appends to systems_. Such a system gets its first
    // update in this same loop.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->OnFrameUpdate(*this);
    RunRoutines();
    RunHookList(afterUpdates_, &Behaviour::OnAfterUpdate, "OnAfterUpdate");  // 6
    rendering_->PreCull();                                                   // 7
    gui_->RunPasses();
    // Destructions, the scene load and compaction wait until the hook phases are over. Compaction
    // closes the holes in the indices, which would shift entries under a RunHookList still walking
    // them.
    ProcessDestroys();  // 8
    scenes_->ApplyPendingLoad();
    CompactIndices();
    settings_->Flush();
}

void World::RunHookList(ObjectIndex<Behaviour>& list, void (Behaviour::*hook)(), const char* name) {
    const size_t n = list.EntryCount();  // entries added during the phase wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list.At(i);
        // The state is tested just before each call, since a hook earlier in the list may have
        // destroyed, disabled or deactivated this behaviour; a removed entry reads as null. The
        // started_ test also holds back a behaviour created during OnUpdate until RunStarts has
        // handled it in the next frame.
        if (!b || !b->activeAndEnabled_ || !b->started_) continue;
        try {
            (b->*hook)();
        } catch (const std::exception& e) {
            ReportHookError(*b, name, e.what());
        } catch (...) {
            ReportHookError(*b, name, "unknown exception");
        }
    }
}

void World::RunGuiHooks() {
    RunHookList(guis_, &Behaviour::OnGui, "OnGui");
}

// Takes only the entries queued before the call. An OnStart that creates or enables behaviours
// appends to the queue, and those entries stay behind the erased front part for the next frame.
void World::RunStarts() {
    const size_t n = startQueue_.size();
    for (size_t i = 0; i < n; ++i) {
        // The raw pointer is taken out first because a hook may grow startQueue_ and move its
        // elements.
        Behaviour* b = startQueue_[i].get();
        if (!b) continue;
        // Cleared even when the behaviour is skipped below. One that was disabled before its start
        // leaves the queue here, and ActivateBehaviour can queue it again when it is enabled
        // later.
        b->startQueued_ = false;
        if (b->started_ || !b->activeAndEnabled_) continue;
        // Set before the call, so an OnStart that throws is reported once and not run again in the
        // next frame.
        b->started_ = true;
        if (HasHook(b->type().hooks, Hook::Start)) Guard(*b, "OnStart", [b] { b->OnStart(); });
    }
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<long>(n));
}

void World::RunPhysics() {
    Time& t = time_;
    t.accumulator_ += t.delta_;
    // The frame delta is already capped, so this bounds the steps of one frame.
    int steps = 0;
    const double step = t.fixedDelta_;
    // The small tolerance lets a sum that rounding left just short of a full step still count as
    // one. The limit of 1000 ends the loop even if the fixed step is 0; time not consumed by then
    // stays in the accumulator.
    while (t.accumulator_ + 1e-7 >= step && steps < 1000) {
        t.accumulator_ -= step;
        t.fixedNow_ += step;
        t.inPhysicsStep_ = true;
        // Log lines written during a step carry the physics clock. The frame clock is put back
        // after the loop.
        log_.SetClock(t.frameCount_, t.fixedNow_);
        RunHookList(physicsSteps_, &Behaviour::OnPhysicsStep, "OnPhysicsStep");
        physics_->Simulate(t.fixedDelta_);
        physics_->DispatchEvents();
        t.inPhysicsStep_ = false;
        ++steps;
    }
    // A step taken through the tolerance can leave a tiny negative rest, which is dropped here.
    if (t.accumulator_ < 0) t.accumulator_ = 0;
    log_.SetClock(t.frameCount_, t.now_);
}

void World::ReportHookError(Component& c, const char* hook, const char* what) {
    std::string objectName = c.object_ ? c.object_->name() : std::string("?");
    log_.Error(c.type().DisplayName() + "." + hook + " on '" + objectName + "' failed: " + what);
}

// ---- Creation and instantiation

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto* o = new SceneObject(this, std::move(name));
    // A parent that belongs to another world, or to none, is ignored and the object becomes a root
    // of this one.
    if (parent && parent->world_ == this) {
        o->transform_->parent_ = parent->transform_;
        parent->transform_->children_.push_back(o->transform_);
    } else {
        roots_.push_back(o);
    }
    // Registration comes before activation so that hooks run by Activate can already find the
    // object through the lookups. The instantiation methods keep the same order.
    Register(*o);
    Activate(*o);
    return *o;
}

// Copies an object, its components and its children recursively, without registering or activating
// anything. It fills the map from the id index of each source part to its copy, which
// FinishInstantiate needs to redirect references. With `live` false the copy belongs to no world.
SceneObject* World::CloneTree(const SceneObject& src, std::unordered_map<uint32_t, Object*>& map, bool live) {
    auto* o = new SceneObject(live ? this : nullptr, src.name_);
    o->tag_ = src.tag_;
    o->layer_ = src.layer_;
    o->hideFlags_ = src.hideFlags_;
    o->activeSelf_ = src.activeSelf_;
    // The copy stays inactive in the hierarchy whatever the source's state is. Activate sets the
    // flag once references are remapped and the tree is registered, so hooks do not meet a
    // half-built copy.
    o->activeInHierarchy_ = false;
    map[src.id().index] = o;
    map[src.transform_->id().index] = o->transform_;
    o->transform_->localPosition_ = src.transform_->localPosition_;
    o->transform_->localRotation_ = src.transform_->localRotation_;
    o->transform_->localScale_ = src.transform_->localScale_;
    // Starts at 1 because component 0 is the transform, whose pose and map entry were handled
    // above.
    for (size_t i = 1; i < src.components_.size(); ++i) {
        Component& from = *src.components_[i];
        // A type that cannot be created is left out, so later components sit at a lower position
        // in the copy than in the source. InstantiateComponent corrects for this.
        if (!from.type().create) continue;
        Component& to = o->Attach(std::unique_ptr<Component>(from.type().create()));
        CopyFields(from, to);
        if (from.type().IsA(Behaviour::StaticType()))
            static_cast<Behaviour&>(to).enabled_ = static_cast<const Behaviour&>(from).enabled_;
        map[from.id().index] = &to;
    }
    // Children are linked directly and in source order instead of through SetParent, which keeps
    // their copied local poses and triggers no activation.
    for (Transform* child : src.transform_->children_) {
        SceneObject* c = CloneTree(child->object(), map, live);
        c->transform_->parent_ = o->transform_;
        o->transform_->children_.push_back(c->transform_);
    }
    return o;
}

SceneObject* World::FinishInstantiate(SceneObject* copy, const std::unordered_map<uint32_t, Object*>& map) {
    // Refs into the source tree now point at the matching part of the copy.
    struct Remap {
        static void Run(SceneObject& o, const std::unordered_map<uint32_t, Object*>& map) {
            for (size_t i = 1; i < o.components_.size(); ++i)
                ForEachRef(*o.components_[i], [&map](RefBase& r) {
                    // The map is keyed by the index part of an id alone, so an unset reference, or
                    // one whose object is gone, must not be matched by it. References to objects
                    // outside the copied tree are not in the map and keep pointing at the original
                    // target.
                    if (!r.IsSet() || !r.GetObject()) return;
                    auto it = map.find(r.id().index);
                    if (it != map.end()) r.SetId(it->second->id());
                });
            for (Transform* c : o.transform_->children_)
                Run(c->object(), map);
        }
    };
    Remap::Run(*copy, map);
    return copy;
}

SceneObject* World::Instantiate(const SceneObject* original) {
    if (!original) {
        log_.Error(
            "Instantiate: the object to instantiate is null (a missing template or an unset reference)");
        return nullptr;
    }
    std::unordered_map<uint32_t, Object*> map;
    SceneObject* copy = FinishInstantiate(CloneTree(*original, map, true), map);
    // Templates and roots keep the copied local pose. A live child loses its parent in the copy: a
    // child at local x 1 under an unrotated, unscaled parent at x 10 becomes a root at x 11.
    if (!original->isTemplate() && original->transform_->parent_) {
        // A live child keeps its world pose as a new root.
        copy->transform_->localPosition_ = original->transform_->position();
        copy->transform_->localRotation_ = original->transform_->rotation();
        copy->transform_->localScale_ = original->transform_->lossyScale();
    }
    roots_.push_back(copy);
    RegisterTree(*copy);
    Activate(*copy);
    return copy;
}

SceneObject* World::Instantiate(const SceneObject* original, const Vector3& position,
                                const Quaternion& rotation) {
    if (!original) return Instantiate(nullptr);
    std::unordered_map<uint32_t, Object*> map;
    SceneObject* copy = FinishInstantiate(CloneTree(*original, map, true), map);
    // Only position and rotation are replaced. The scale remains the original's local scale, also
    // when the original is a live child.
    copy->transform_->localPosition_ = position;
    copy->transform_->localRotation_ = rotation.Normalized();
    roots_.push_back(copy);
    RegisterTree(*copy);
    Activate(*copy);
    return copy;
}

SceneObject* World::Instantiate(const SceneObject* original, Transform* parent, bool keepWorldPose) {
    // The copy is activated as a root first, so its OnCreate and OnEnable run before it gets the
    // parent.
    SceneObject* copy = Instantiate(original);
    if (copy && parent) copy->transform_->SetParent(parent, keepWorldPose);
    return copy;
}

// Works in passes: clone all originals into one shared map, then remap and register each copy,
// then mark them active, and only then run hooks. Sharing the map is what redirects a reference
// from one root to another. Null originals are skipped, so results do not line up with the input
// by position.
std::vector<SceneObject*> World::InstantiateScene(const std::vector<const SceneObject*>& originals) {
    std::unordered_map<uint32_t, Object*> map;
    std::vector<SceneObject*> copies;
    for (const SceneObject* o : originals)
        if (o) copies.push_back(CloneTree(*o, map, true));
    for (SceneObject* c : copies) {
        FinishInstantiate(c, map);
        roots_.push_back(c);
        RegisterTree(*c);
    }
    // Mark every tree first, so a hook of one root sees the others (as within one tree in Activate).
    struct Mark {
        static void Run(SceneObject& o) {
            o.activeInHierarchy_ = true;
            for (Transform* c : o.transform_->children_)
                if (c->object().activeSelf_) Run(c->object());
        }
    };
    for (SceneObject* c : copies)
        if (c->activeSelf_) Mark::Run(*c);
    // A hook of one root may destroy another, so the raw pointers are traded for references before
    // activation. The returned list is rebuilt from those still alive.
    std::vector<Ref<SceneObject>> keep(copies.begin(), copies.end());
    copies.clear();
    for (const Ref<SceneObject>& r : keep)
        if (SceneObject* c = r.get()) Activate(*c);
    for (const Ref<SceneObject>& r : keep)
        if (SceneObject* c = r.get()) copies.push_back(c);
    return copies;
}

Component* World::InstantiateComponent(const Component* c, const Vector3* position,
                                       const Quaternion* rotation) {
    if (!c) {
        // Called only for its error line about a null original.
        Instantiate(nullptr);
        return nullptr;
    }
    // Copies the whole object that owns the component and returns the matching component of the
    // copy. When a position is given, the rotation must be given as well, since both are
    // dereferenced together.
    const SceneObject& src = c->object();
    size_t index = 0;
    while (index < src.components_.size() && src.components_[index].get() != c)
        ++index;
    SceneObject* copy = position ? Instantiate(&src, *position, *rotation) : Instantiate(&src);
    if (!copy) return nullptr;
    // Components of abstract types are skipped by the copy, so match by position among copyable ones.
    size_t skipped = 0;
    for (size_t i = 1; i < index; ++i)
        if (!src.components_[i]->type().create) ++skipped;
    // Example: with components transform, an uncreatable one, B and C, asking for C gives index 3
    // and skipped 1, so C is at position 2 in the copy.
    size_t at = index - skipped;
    return at < copy->components_.size() ? copy->components_[at].get() : nullptr;
}

void World::OnComponentAdded(Component& c) {
    Register(c);
    // On an inactive object the component is only registered; its OnCreate and OnEnable wait until
    // Activate reaches the object.
    if (!c.object_->activeInHierarchy_) return;
    if (c.type().IsA(Behaviour::StaticType())) ActivateBehaviour(static_cast<Behaviour&>(c));
}

// ---- Activation

void World::ActivateBehaviour(Behaviour& b) {
    // Both hooks below may destroy the behaviour, so it is touched after them only while this
    // reference still resolves.
    Ref<Behaviour> keep(b);
    if (!b.created_) {
        // Set before the hook, so a nested activation from inside OnCreate does not run it a
        // second time. OnCreate does not depend on enabled_: a disabled behaviour on an active
        // object still gets it.
        b.created_ = true;
        if (HasHook(b.type().hooks, Hook::Create)) Guard(b, "OnCreate", [&b] { b.OnCreate(); });
        if (!keep || !b.object_->activeInHierarchy_) return;
    }
    // The activeAndEnabled_ test makes repeated activation harmless. A behaviour that has already
    // started gets OnEnable again after being disabled, but is not queued for a second OnStart.
    if (b.enabled_ && !b.activeAndEnabled_) {
        b.activeAndEnabled_ = true;
        if (HasHook(b.type().hooks, Hook::Enable)) Guard(b, "OnEnable", [&b] { b.OnEnable(); });
        if (keep && !b.started_) QueueStart(b);
    }
}

void World::DeactivateBehaviour(Behaviour& b) {
    // Comes before the early return because a disabled behaviour can still own running routines,
    // and these have to end when its object is deactivated or destroyed.
    if (b.routines_ > 0) StopRoutines(b);
    if (!b.activeAndEnabled_) return;
    b.activeAndEnabled_ = false;
    if (HasHook(b.type().hooks, Hook::Disable)) Guard(b, "OnDisable", [&b] { b.OnDisable(); });
}

void World::QueueStart(Behaviour& b) {
    if (b.startQueued_) return;
    b.startQueued_ = true;
    startQueue_.emplace_back(b);
}

void World::Activate(SceneObject& root) {
    Transform* p = root.transform_->parent_;
    const bool parentActive = p ? p->object().activeInHierarchy_ : true;
    // Under an inactive parent, or with its own switch off, the object only records that it is
    // inactive. Its hooks run when an ancestor or the object itself is activated later.
    if (!parentActive || !root.activeSelf_) {
        root.activeInHierarchy_ = false;
        return;
    }
    // Mark the whole subtree first, so hooks see a consistent hierarchy.
    struct Mark {
        static void Run(SceneObject& o, std::vector<Ref<SceneObject>>& order) {
            o.activeInHierarchy_ = true;
            order.emplace_back(o);
            for (Transform* c : o.transform_->children_)
                if (c->object().activeSelf_) Run(c->object(), order);
        }
    };
    // Holds references rather than pointers because a hook may destroy objects further down the
    // list. Those resolve to null and are skipped.
    std::vector<Ref<SceneObject>> order;
    Mark::Run(root, order);
    for (const Ref<SceneObject>& ref : order) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (size_t i = 1; i < o->components_.size(); ++i) {
            // An earlier component's hook may have deactivated this object, in which case the
            // remaining components must not be activated.
            if (!o->activeInHierarchy_) break;
            Component* c = o->components_[i].get();
            if (c->type().IsA(Behaviour::StaticType())) ActivateBehaviour(*static_cast<Behaviour*>(c));
            // Checked before the loop condition reads o again, as the hook just run may have
            // destroyed the object.
            if (!ref) break;
        }
    }
}

void World::Deactivate(SceneObject& root) {
    struct Mark {
        static void Run(SceneObject& o, std::vector<Ref<SceneObject>>& order) {
            // An object that is already inactive has no active descendants, so its whole subtree
            // is skipped and gets no second OnDisable.
            if (!o.activeInHierarchy_) return;
            o.activeInHierarchy_ = false;
            order.emplace_back(o);
            for (Transform* c : o.transform_->children_)
                Run(c->object(), order);
        }
    };
    std::vector<Ref<SceneObject>> order;
    Mark::Run(root, order);
    for (const Ref<SceneObject>& ref : order) {
        SceneObject* o = ref.get();
        if (!o) continue;
        for (size_t i = 1; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->type().IsA(Behaviour::StaticType())) DeactivateBehaviour(*static_cast<Behaviour*>(c));
            if (!ref) break;
        }
    }
}

void World::SetObjectActive(SceneObject& o, bool active) {
    o.activeSelf_ = active;
    if (active) {
        Activate(o);
    } else {
        Deactivate(o);
    }
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    // The wish is stored even on an inactive object, where no hook runs now; ActivateBehaviour
    // reads it when the object becomes active.
    b.enabled_ = enabled;
    if (!b.object_->activeInHierarchy_) return;
    if (enabled) {
        ActivateBehaviour(b);
    } else if (b.activeAndEnabled_) {
        // Unlike DeactivateBehaviour, this leaves the behaviour's routines running: disabling a
        // behaviour does not stop them, deactivating its object does.
        b.activeAndEnabled_ = false;
        if (HasHook(b.type().hooks, Hook::Disable)) Guard(b, "OnDisable", [&b] { b.OnDisable(); });
    }
}

// Keeps roots_ equal to the set of objects without a parent, then applies the change in effective
// activity. The transform must already have its new parent, because Activate reads it from there.
// A move between two active parents runs no hooks.
void World::ReparentRoot(SceneObject& o, Transform* oldParent, Transform* newParent) {
    if (!oldParent) std::erase(roots_, &o);
    if (!newParent) roots_.push_back(&o);
    const bool was = o.activeInHierarchy_;
    const bool now = o.activeSelf_ && (!newParent || newParent->object().activeInHierarchy_);
    if (was && !now) Deactivate(o);
    if (!was && now) Activate(o);
}

// ---- Destruction

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    if (auto* t = dynamic_cast<Transform*>(target)) {
        log_.Error("Destroy: a Transform cannot be destroyed on its own; destroy its object '" +
                   t->object().name() + "' instead");
        return;
    }
    // The delay counts scaled game time, so it stands still while timeScale is 0. A delay of 2
    // requested at time 10 is due at 12. Targets are kept as ids, so one destroyed earlier by
    // other means simply no longer resolves.
    if (delay > 0) {
        delayedDestroys_.push({time_.now_ + delay, destroyOrder_++, target->id()});
    } else {
        destroyQueue_.push_back(target->id());
    }
}

// Runs the hooks and frees the target before returning, so the caller must not use the pointer
// afterwards.
void World::DestroyImmediate(Object* target) {
    if (!target) return;
    DestroyNow(*target);
}

void World::ProcessDestroys() {
    while (!delayedDestroys_.empty() && delayedDestroys_.top().due <= time_.now_ + 1e-9) {
        destroyQueue_.push_back(delayedDestroys_.top().target);
        delayedDestroys_.pop();
    }
    // OnDestroy may ask for more destructions; they take effect in this same pass.
    for (int rounds = 0; !destroyQueue_.empty() && rounds < 64; ++rounds) {
        std::vector<ObjectId> batch;
        // Swapped out because OnDestroy hooks append to destroyQueue_ while the batch is being
        // walked.
        batch.swap(destroyQueue_);
        for (ObjectId id : batch)
            if (Object* o = ObjectTable::Resolve(id)) DestroyNow(*o);
    }
}

void World::DestroyNow(Object& target) {
    // The order of the casts matters: a Transform is also a Component, so it must be caught before
    // the general component case. Objects of another world or of none are left alone, and anything
    // else is looked up among the world's own assets.
    if (auto* o = dynamic_cast<SceneObject*>(&target)) {
        if (o->world_ == this) DestroyObjectNow(*o);
    } else if (auto* t = dynamic_cast<Transform*>(&target)) {
        log_.Error("Destroy: a Transform cannot be destroyed on its own; destroy its object '" +
                   t->object().name() + "' instead");
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (c->object_ && c->object_->world_ == this) DestroyComponentNow(*c);
    } else {
        ownedAssets_.erase(target.id().index);
    }
}

// Runs the hooks of a subtree and takes it out of the indices, but frees nothing; the caller
// deletes afterwards. An object's components go last to first, then its children, and the object
// is unregistered last, so its own hooks and those of its children can still find it.
void World::TearDownTree(SceneObject& o) {
    o.destroyPending_ = true;
    for (size_t i = o.components_.size(); i-- > 1;) {
        Component* c = o.components_[i].get();
        // Skips a component whose own destruction is under way, for example when its OnDestroy
        // destroys the object it sits on.
        if (c->destroyPending_) continue;
        c->destroyPending_ = true;
        if (c->type().IsA(Behaviour::StaticType())) {
            auto& b = static_cast<Behaviour&>(*c);
            DeactivateBehaviour(b);
            // OnDestroy is paired with OnCreate: a behaviour on an object that was never active
            // gets neither.
            if (b.created_ && HasHook(b.type().hooks, Hook::Destroy))
                Guard(b, "OnDestroy", [&b] { b.OnDestroy(); });
        }
    }
    // Iterates over a copy, as hooks may change the child list.
    auto children = o.transform_->children_;
    for (Transform* c : children)
        if (!c->object().destroyPending_) TearDownTree(c->object());
    o.activeInHierarchy_ = false;
    Unregister(o);
}

void World::DestroyObjectNow(SceneObject& o) {
    // Stops the recursion when a hook destroys an object that is already being torn down.
    if (o.destroyPending_) return;
    TearDownTree(o);
    if (Transform* p = o.transform_->parent_) {
        std::erase(p->children_, o.transform_);
        o.transform_->parent_ = nullptr;
    } else {
        std::erase(roots_, &o);
    }
    delete &o;
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    if (c.type().IsA(Behaviour::StaticType())) {
        auto& b = static_cast<Behaviour&>(c);
        DeactivateBehaviour(b);
        if (b.created_ && HasHook(b.type().hooks, Hook::Destroy))
            Guard(b, "OnDestroy", [&b] { b.OnDestroy(); });
    }
    Unregister(c);
    SceneObject& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Erasing the owning pointer frees the component, so `c` must not be used after this. It also
    // shortens components_, which is why loops that call hooks read the size again on each turn.
    if (it != o.components_.end()) o.components_.erase(it);
}

// Systems hear of the unload first, while the objects still exist. The teardown hooks of the roots
// then run before the first delete, so a hook in one root can still reach objects of another.
void World::UnloadScene() {
    for (auto& s : systems_)
        s->OnSceneUnload(*this);
    auto roots = roots_;
    for (SceneObject* o : roots)
        if (!o->destroyPending_) TearDownTree(*o);
    roots = roots_;
    roots_.clear();
    for (SceneObject* o : roots)
        delete o;
    destroyQueue_.clear();
    while (!delayedDestroys_.empty())
        delayedDestroys_.pop();
    // A routine handle does not free its suspended frame by itself, so it has to be destroyed
    // explicitly.
    for (RoutineEntry& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    startQueue_.clear();
    CompactIndices();
}

// ---- Lookups

ObjectIndex<Component>& World::TypeList(const TypeInfo& t) const {
    // The table grows on demand: with 5 lists, asking for type index 7 resizes it to 8. A type
    // without any components thus yields an empty list, and lookups need no missing case.
    if (byType_.size() <= t.index) byType_.resize(t.index + 1);
    return byType_[t.index];
}

Component* World::FindFirst(const TypeInfo& type, bool includeInactive) const {
    // Register enters a component under its own type and each base type, so searching for a base
    // also finds derived components.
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

SceneObject* World::Find(std::string_view nameOrPath) const {
    // For "Canvas/Panel/Title" the first part is "Canvas" and the rest, "Panel/Title", is resolved
    // below it. Without a slash the name matches at any depth. If the path fails under one root,
    // the next root of the same name is tried.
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
    out.reserve(allObjects_.size());
    for (size_t i = 0; i < allObjects_.EntryCount(); ++i) {
        SceneObject* o = allObjects_.At(i);
        if (o && o->activeInHierarchy_) out.push_back(o);
    }
    return out;
}

// ---- Messages

bool World::SendMessage(SceneObject& target, const std::string& method, const MessageArg& arg) {
    Ref<SceneObject> keep(target);
    bool received = false;
    const size_t n = target.components_.size();
    // The count is fixed at the start, so components added by a handler do not get this message.
    // The other two conditions end the loop when a handler destroys the object or removes
    // components.
    for (size_t i = 0; i < n && keep && i < target.components_.size(); ++i) {
        Component* c = target.components_[i].get();
        const MethodSet* m = c->type().FindMethod(method);
        if (!m) continue;
        // Set before the call: the result says that a component has the method, not that the call
        // succeeded.
        received = true;
        std::string error;
        bool ok = true;
        // If the method throws, Guard reports it and ok stays true, so the error line below
        // appears only when Invoke itself returns false.
        Guard(*c, method.c_str(), [&] { ok = m->Invoke(*c, arg, error); });
        if (!ok)
            log_.Error("SendMessage '" + method + "' to " + c->type().DisplayName() + " on '" +
                       target.name() + "': " + error);
    }
    return received;
}

// ---- Routines

void World::StartRoutine(Behaviour& owner, Routine routine) {
    // Release hands the handle over to this function, so from here each way out must either
    // destroy it or store it in routines_.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner.object_->activeInHierarchy_) {
        log_.Error("StartRoutine: " + owner.type().DisplayName() + " on '" + owner.object().name() +
                   "' is on an inactive object; the routine does not run");
        h.destroy();
        return;
    }
    Ref<Behaviour> keep(owner);
    try {
        // The routine runs at once up to its first wait. Failure is judged from the promise's
        // error below rather than from the catch.
        h.resume();
    } catch (...) {
    }
    auto& p = h.promise();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            ReportHookError(owner, "routine", e.what());
        } catch (...) {
            ReportHookError(owner, "routine", "unknown exception");
        }
        h.destroy();
        return;
    }
    // Nothing is stored if the routine finished without waiting or destroyed its owner on the way.
    if (h.done() || !keep) {
        h.destroy();
        return;
    }
    // A wait of 1.5 seconds begun at time 10 wakes at 11.5. A routine that waits for a frame and
    // was started in OnUpdate is resumed by RunRoutines later in that same frame.
    double wake = p.wait == Routine::promise_type::Wait::Seconds ? time_.now_ + p.seconds : time_.now_;
    routines_.push_back({h, keep, wake, false});
    ++owner.routines_;
}

void World::StopRoutines(Behaviour& owner) {
    for (RoutineEntry& r : routines_) {
        if (!r.dead && r.owner.get() == &owner) {
            // Only marked, because the call may come from inside the very routine being stopped,
            // and a running coroutine must not be destroyed. RunRoutines frees it later.
            r.dead = true;
            --owner.routines_;
        }
    }
}

void World::RunRoutines() {
    // Routines started by a resumed one are appended past n and get their first turn in the next
    // frame.
    const size_t n = routines_.size();
    bool anyDead = false;
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (r.dead) {
            anyDead = true;
            continue;
        }
        Behaviour* owner = r.owner.get();
        if (!owner) {
            r.dead = true;
            anyDead = true;
            continue;
        }
        auto& p = r.handle.promise();
        const bool due = p.wait == Routine::promise_type::Wait::Frame || r.wake <= time_.now_ + 1e-9;
        if (!due) continue;
        Routine::Handle h = r.handle;
        h.resume();  // may start routines, which appends to routines_ and invalidates r
        // Fetched again by index, which is still right because entries are removed only after the
        // loop. `p` and `h` stay usable as they refer to the coroutine's own frame, not to the
        // vector.
        RoutineEntry& e = routines_[i];
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                if (Behaviour* b = e.owner.get()) ReportHookError(*b, "routine", ex.what());
            } catch (...) {
            }
        }
        if (h.done() || p.error) {
            // If the routine was stopped during its own run, StopRoutines has already lowered the
            // owner's count, and lowering it again would make it wrong.
            if (!e.dead) {
                if (Behaviour* b = e.owner.get()) --b->routines_;
            }
            e.dead = true;
            anyDead = true;
        } else if (p.wait == Routine::promise_type::Wait::Seconds) {
            e.wake = time_.now_ + p.seconds;
        }
    }
    // An entry stopped after its turn in the loop may be missed by anyDead; it is still marked, so
    // the next frame finds and frees it.
    if (anyDead) {
        for (RoutineEntry& r : routines_)
            if (r.dead && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
    }
}

// ---- Indices

void World::RegisterTree(SceneObject& root) {
    Register(root);
    for (Transform* c : root.transform_->children_)
        RegisterTree(c->object());
}

void World::Register(SceneObject& o) {
    allObjects_.Add(o.sequence_, &o);
    byTag_[o.tag_].Add(o.sequence_, &o);
    byName_[o.name_].Add(o.sequence_, &o);
    for (auto& c : o.components_)
        Register(*c);
}

void World::Register(Component& c) {
    // One entry per level of the type chain; Unregister must walk the same chain to remove them.
    for (const TypeInfo* t = &c.type(); t; t = t->base)
        TypeList(*t).Add(c.sequence_, &c);
    const uint32_t hooks = c.type().hooks;
    if (hooks == 0) return;
    // The cast is unchecked and relies on only Behaviour types having hooks; the return above
    // keeps other components away from it.
    auto* b = static_cast<Behaviour*>(&c);
    if (HasHook(hooks, Hook::Update)) updates_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::AfterUpdate)) afterUpdates_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::PhysicsStep)) physicsSteps_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::Gui)) guis_.Add(c.sequence_, b);
    if (HasHook(hooks, Hook::PreCull)) preCulls_.Add(c.sequence_, b);
}

void World::Unregister(SceneObject& o) {
    removedSinceCompaction_ = true;
    allObjects_.Remove(o.sequence_);
    // Looks the entry up under the current tag and name, so a change of either has to go through
    // Reindex first.
    if (auto it = byTag_.find(o.tag_); it != byTag_.end()) it->second.Remove(o.sequence_);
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
}

void World::Reindex(SceneObject& o, const std::string& oldName, const std::string& oldTag) {
    if (o.destroyPending_) return;
    removedSinceCompaction_ = true;
    // Runs after the object's fields have changed: the old strings locate the entry to remove and
    // the new ones the list to join. The sequence number is kept.
    if (oldName != o.name_) {
        if (auto it = byName_.find(oldName); it != byName_.end()) it->second.Remove(o.sequence_);
        byName_[o.name_].Add(o.sequence_, &o);
    }
    if (oldTag != o.tag_) {
        if (auto it = byTag_.find(oldTag); it != byTag_.end()) it->second.Remove(o.sequence_);
        byTag_[o.tag_].Add(o.sequence_, &o);
    }
}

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

namespace engine {

// Reaches only the behaviours on the camera's own object, not those on its children.
void World::RunPreCull(SceneObject& cameraObject) {
    ForEachWithHook(cameraObject, Hook::PreCull, "OnPreCull", [](Behaviour& b) { b.OnPreCull(); });
}

}  // namespace engine
