// Places a further template of a mission at the world origin when it starts.
#pragma once
#include "engine/Engine.h"

class MissionLoader : public engine::Behaviour {
    KOSMARA_COMPONENT(MissionLoader, engine::Behaviour)

    engine::Ref<engine::SceneObject> missionObject;

    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("missionObject", missionObject, "Template placed at the world origin when the loader starts");
    }

protected:
    void OnStart() override;
};
