// A component with an enabled flag and lifecycle hooks; every game component derives from it.
//
// Hook order (see World::RunFrame): OnCreate when the behaviour is created on an active object, or at
// the object's first activation; OnEnable each time it becomes active and enabled; OnStart once,
// in the first frame after that, before its first update or physics step; then every frame
// OnPhysicsStep (per fixed step), OnUpdate, OnAfterUpdate, OnPreCull (camera objects) and OnGui
// (per GUI pass); OnDisable when it stops being active and enabled; OnDestroy when it is destroyed.
// Hooks may create and destroy objects; what they create joins from the next phase.
//
// Hooks are protected: only the world (and the physics service, for contacts, triggers and the
// pointer) calls them, always inside its exception guard. Override them in a `protected:` section; a
// test drives frames instead of calling one.
#pragma once
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Contact;

class Behaviour : public Component {
    KOSMARA_OBJECT(Behaviour, Component)

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object that is active in the hierarchy, and not a template.
    bool isActiveAndEnabled() const { return activeAndEnabled_; }
    bool started() const { return started_; }

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnAfterUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnGui() {}
    virtual void OnPreCull() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnPointerOver() {}

private:
    friend class World;
    friend class ContactTracker;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    int routines_ = 0;  // live routines this behaviour owns
};

namespace detail {

template <class Self>
uint32_t HookMask() {
    uint32_t m = 0;
    auto add = [&m](bool overridden, Hook h) {
        if (overridden) m |= static_cast<uint32_t>(h);
    };
    add(!std::is_same_v<decltype(&Self::OnCreate), void (Behaviour::*)()>, Hook::Create);
    add(!std::is_same_v<decltype(&Self::OnEnable), void (Behaviour::*)()>, Hook::Enable);
    add(!std::is_same_v<decltype(&Self::OnStart), void (Behaviour::*)()>, Hook::Start);
    add(!std::is_same_v<decltype(&Self::OnUpdate), void (Behaviour::*)()>, Hook::Update);
    add(!std::is_same_v<decltype(&Self::OnAfterUpdate), void (Behaviour::*)()>, Hook::AfterUpdate);
    add(!std::is_same_v<decltype(&Self::OnPhysicsStep), void (Behaviour::*)()>, Hook::PhysicsStep);
    add(!std::is_same_v<decltype(&Self::OnGui), void (Behaviour::*)()>, Hook::Gui);
    add(!std::is_same_v<decltype(&Self::OnPreCull), void (Behaviour::*)()>, Hook::PreCull);
    add(!std::is_same_v<decltype(&Self::OnDisable), void (Behaviour::*)()>, Hook::Disable);
    add(!std::is_same_v<decltype(&Self::OnDestroy), void (Behaviour::*)()>, Hook::Destroy);
    add(!std::is_same_v<decltype(&Self::OnContactBegin), void (Behaviour::*)(const Contact&)>,
        Hook::ContactBegin);
    add(!std::is_same_v<decltype(&Self::OnContactEnd), void (Behaviour::*)(const Contact&)>,
        Hook::ContactEnd);
    add(!std::is_same_v<decltype(&Self::OnTriggerBegin), void (Behaviour::*)(Collider&)>, Hook::TriggerBegin);
    add(!std::is_same_v<decltype(&Self::OnTriggerEnd), void (Behaviour::*)(Collider&)>, Hook::TriggerEnd);
    add(!std::is_same_v<decltype(&Self::OnPointerOver), void (Behaviour::*)()>, Hook::PointerOver);
    return m;
}

}  // namespace detail
}  // namespace engine
