// Test fixture for the kit: a TestWorld with the kit's types registered, and a recorder of "OnDead".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "kit/DamagePackage.h"
#include "kit/KitTypes.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

// Stands in for the game's death callbacks: records every "OnDead" it receives, with the killer.
class DeathRecorder : public engine::Behaviour {
    KOSMARA_COMPONENT(DeathRecorder, engine::Behaviour)

    std::vector<engine::Ref<engine::SceneObject>> killers;
    // Also written here when set, so a test can read the record after the craft is gone.
    std::vector<engine::Ref<engine::SceneObject>>* sink = nullptr;
    void OnDead(engine::Ref<engine::SceneObject> killer) {
        killers.push_back(killer);
        if (sink) sink->push_back(killer);
    }
};

// Records "ApplyDamage" without being a DamageManager (e.g. on a rigid body's object).
class DamageRecorder : public engine::Behaviour {
    KOSMARA_COMPONENT(DamageRecorder, engine::Behaviour)

    std::vector<DamagePackage> hits;
    void ApplyDamage(const DamagePackage& p) { hits.push_back(p); }
};

class KitWorld : public TestWorld {
protected:
    KitWorld() {
        engine::TypeRegistry& r = engine::TypeRegistry::Global();
        RegisterKitTypes(r);
        r.Register<DeathRecorder>("DeathRecorder").Method("OnDead", &DeathRecorder::OnDead);
        r.Register<DamageRecorder>("DamageRecorder").Method("ApplyDamage", &DamageRecorder::ApplyDamage);
    }

    // A template owned by the test (templates never run hooks).
    engine::SceneObject& Template(const std::string& name) {
        templates_.push_back(engine::SceneObject::CreateTemplate(name));
        return *templates_.back();
    }

private:
    std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

}  // namespace kosmara::testing
