// World: activation and deactivation of objects and behaviours, and destruction.
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

// Visitor for WalkSubtree; an object whose own flag is off is left unmarked. One that is already
// marked still gives true, which InstantiateScene relies on: it marks its trees once, and Activate
// then walks them again.
bool World::MarkActive(SceneObject& o) {
    if (!o.activeSelf_) return false;
    o.activeInHierarchy_ = true;
    return true;
}

// Unlike MarkActive, this gives false for an object already in the wanted state, so a second
// Deactivate on it marks nothing.
bool World::MarkInactive(SceneObject& o) {
    if (!o.activeInHierarchy_) return false;
    o.activeInHierarchy_ = false;
    return true;
}

// OnCreate runs once, on the first activation, even when the behaviour is disabled; OnEnable also
// needs enabled_. Each flag is set before its hook, so a hook that leads back here does not run it
// twice.
void World::ActivateBehaviour(Behaviour& b) {
    // Hooks may destroy the behaviour. This handle does not prevent that; it is tested after a
    // hook, before b is touched again.
    Ref<Behaviour> keep(b);
    if (!b.created_) {
        b.created_ = true;
        if (HasHook(b.type().hooks, Hook::Create)) Guard(b, "OnCreate", [&b] { b.OnCreate(); });
        // OnCreate may also have switched the object off, in which case OnEnable waits for the
        // next activation.
        if (!keep || !b.object_->activeInHierarchy_) return;
    }
    if (b.enabled_ && !b.activeAndEnabled_) {
        b.activeAndEnabled_ = true;
        if (HasHook(b.type().hooks, Hook::Enable)) Guard(b, "OnEnable", [&b] { b.OnEnable(); });
        if (keep && !b.started_) QueueStart(b);
    }
}

void World::DeactivateBehaviour(Behaviour& b) {
    // Routines are stopped before the early return, because a disabled behaviour can still have
    // some: SetBehaviourEnabled leaves them running.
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
    if (!parentActive || !root.activeSelf_) {
        root.activeInHierarchy_ = false;
        return;
    }
    // Mark the whole subtree first, so hooks see a consistent hierarchy.
    std::vector<Ref<SceneObject>> order;
    WalkSubtree(root, MarkActive, &order);
    // Handles rather than pointers, since a hook of one object may destroy another that is still
    // to come.
    for (const Ref<SceneObject>& ref : order) {
        SceneObject* o = ref.get();
        if (!o) continue;
        // Slot 0 holds the Transform, which is no behaviour. The size is read again on each pass
        // because hooks may add or remove components.
        for (size_t i = 1; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_) break;
            Component* c = o->components_[i].get();
            if (c->type().IsA(Behaviour::StaticType())) ActivateBehaviour(*static_cast<Behaviour*>(c));
            // Must come before the loop condition, which reads o again.
            if (!ref) break;
        }
    }
}

void World::Deactivate(SceneObject& root) {
    std::vector<Ref<SceneObject>> order;
    WalkSubtree(root, MarkInactive, &order);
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
    // Set first because MarkActive and Activate read it. Below an inactive parent only this flag
    // changes, and the object comes up when the parent does.
    o.activeSelf_ = active;
    if (active) {
        Activate(o);
    } else {
        Deactivate(o);
    }
}

void World::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    b.enabled_ = enabled;
    if (!b.object_->activeInHierarchy_) return;
    if (enabled) {
        ActivateBehaviour(b);
    } else if (b.activeAndEnabled_) {
        b.activeAndEnabled_ = false;
        if (HasHook(b.type().hooks, Hook::Disable)) Guard(b, "OnDisable", [&b] { b.OnDisable(); });
    }
}

// Expects the transform's parent_ to be newParent already, because Activate reads it. With both
// parents null, the object moves to the end of roots_. Example: an active root moved under an
// inactive parent has was true and now false, so it is deactivated.
void World::ReparentRoot(SceneObject& o, Transform* oldParent, Transform* newParent) {
    if (!oldParent) std::erase(roots_, &o);
    if (!newParent) roots_.push_back(&o);
    const bool was = o.activeInHierarchy_;
    const bool now = o.activeSelf_ && (!newParent || newParent->object().activeInHierarchy_);
    if (was && !now) Deactivate(o);
    if (!was && now) Activate(o);
}

// ---- Destruction

bool World::CanDestroy(Object& target, const char* call) {
    auto refuse = [&](const std::string& why) {
        log_.Error(std::string(call) + ": " + why);
        return false;
    };
    if (auto* t = dynamic_cast<Transform*>(&target))
        return refuse("a Transform cannot be destroyed on its own; destroy its object '" +
                      t->object().name() + "' instead");
    const SceneObject* o = dynamic_cast<SceneObject*>(&target);
    if (!o)
        if (auto* c = dynamic_cast<Component*>(&target)) o = c->object_;
    // "'Crate'", "Collider on 'Crate'", "'Hull'" (an asset).
    const std::string what = o && o != &target ? target.DisplayName() : "'" + target.DisplayName() + "'";
    if (o) {
        if (o->world_ == this) return true;
        if (!o->world_)
            return refuse(what +
                          " is part of a template, which its holder owns; destroy the copies made from it");
        return refuse(what + " belongs to another world");
    }
    if (ownedAssets_.count(target.id().index)) return true;
    return refuse("the asset " + what +
                  " is not owned by this world (only assets made with CreateAsset can be destroyed)");
}

void World::Destroy(Object* target, float delay) {
    if (!target || !CanDestroy(*target, "Destroy")) return;
    // A zero or negative delay goes straight to the queue. Nothing is destroyed here, and only the
    // id is kept, so a target that is gone by the time of ProcessDestroys is simply not found.
    if (delay > 0) {
        delayedDestroys_.push({time_.now_ + delay, destroyOrder_++, target->id()});
    } else {
        destroyQueue_.push_back(target->id());
    }
}

void World::DestroyImmediate(Object* target) {
    if (!target || !CanDestroy(*target, "DestroyImmediate")) return;
    DestroyNow(*target);
}

void World::ProcessDestroys() {
    // The slack absorbs rounding in the clock: an entry due at 2.0 is taken even if now_ is a hair
    // below it.
    while (!delayedDestroys_.empty() && delayedDestroys_.top().due <= time_.now_ + 1e-9) {
        destroyQueue_.push_back(delayedDestroys_.top().target);
        delayedDestroys_.pop();
    }
    // OnDestroy may ask for more destructions; they take effect in this same pass.
    for (int rounds = 0; !destroyQueue_.empty() && rounds < 64; ++rounds) {
        // The queue is swapped out because hooks push to it during the loop. Each round handles
        // what the previous one added; after 64 rounds the rest stays queued for the next call.
        std::vector<ObjectId> batch;
        batch.swap(destroyQueue_);
        for (ObjectId id : batch)
            if (Object* o = ObjectTable::Resolve(id)) DestroyNow(*o);
    }
}

void World::DestroyNow(Object& target) {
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

// Runs the hooks and removes the tree from the indices but deletes nothing; DestroyObjectNow and
// UnloadScene do that afterwards. A parent's hooks run before those of its children.
void World::TearDownTree(SceneObject& o) {
    // Set before any hook, so an OnDestroy that destroys this object again returns early in
    // DestroyObjectNow.
    o.destroyPending_ = true;
    // Counts down and stops before the Transform in slot 0: with three components it visits 2,
    // then 1.
    for (size_t i = o.components_.size(); i-- > 1;) {
        Component* c = o.components_[i].get();
        if (c->destroyPending_) continue;
        c->destroyPending_ = true;
        if (c->type().IsA(Behaviour::StaticType())) {
            auto& b = static_cast<Behaviour&>(*c);
            DeactivateBehaviour(b);
            if (b.created_ && HasHook(b.type().hooks, Hook::Destroy))
                Guard(b, "OnDestroy", [&b] { b.OnDestroy(); });
        }
    }
    auto children = o.transform_->children();
    for (Transform* c : children)
        if (!c->object().destroyPending_) TearDownTree(c->object());
    o.activeInHierarchy_ = false;
    // Left until the hooks have run, so OnDestroy can still look the object up.
    Unregister(o);
}

void World::DestroyObjectNow(SceneObject& o) {
    if (o.destroyPending_) return;
    TearDownTree(o);
    if (Transform* p = o.transform_->parent_) {
        p->children_.erase(o.transform_);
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
    // The indices hold plain pointers, so the entry must go before the erase below frees the
    // component.
    Unregister(c);
    SceneObject& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
}

void World::UnloadScene() {
    for (auto& s : systems_)
        s->OnSceneUnload(*this);
    auto roots = roots_;
    for (SceneObject* o : roots)
        if (!o->destroyPending_) TearDownTree(*o);
    // Read again, because hooks run during the teardown may have changed the list of roots.
    roots = roots_;
    roots_.clear();
    for (SceneObject* o : roots)
        delete o;
    destroyQueue_.clear();
    while (!delayedDestroys_.empty())
        delayedDestroys_.pop();
    for (RoutineEntry& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    startQueue_.clear();
    CompactIndices();
}

}  // namespace engine
