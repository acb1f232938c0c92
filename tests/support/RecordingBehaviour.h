// A behaviour that records every hook it receives, for lifecycle tests.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace kosmara::testing {

class RecordingBehaviour : public engine::Behaviour {
    KOSMARA_COMPONENT(RecordingBehaviour, engine::Behaviour)

    // Shared across behaviours so a test can read one ordered record; entries are "label:Hook".
    static std::vector<std::string>& Record();
    std::string label = "R";
    std::function<void(RecordingBehaviour&, const char*)> onHook;  // optional: act inside a hook

protected:
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnAfterUpdate() override { Note("OnAfterUpdate"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnGui() override { Note("OnGui"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

public:
    void Fields(engine::FieldVisitor& f) override { f("label", label); }

private:
    void Note(const char* hook) {
        Record().push_back(label + ":" + hook);
        if (onHook) onHook(*this, hook);
    }
};

}  // namespace kosmara::testing
