// The pointer's lock switch: locked hides and locks the cursor, unlocked frees and shows it.
//
// The switch is applied at once by SetLocked and again every frame, so code that writes `Locked`
// directly takes effect by the next update. Disabling the component frees the cursor.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"

class CursorLock : public engine::Behaviour {
    KOSMARA_COMPONENT(CursorLock, engine::Behaviour)

    bool Locked = true;

    void SetLocked(bool locked);

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void Apply(bool locked);
};
