// Cursor lock: writes the lock switch into the world's cursor.
#include "kit/CursorLock.h"

#include "engine/core/World.h"
#include "engine/input/Cursor.h"

// Writes one flag into the world's shared cursor on enabling, on every update and on SetLocked, so
// a cursor state set elsewhere lasts only until the next update.
void CursorLock::SetLocked(bool locked) {
    Locked = locked;
    if (InWorld()) Apply(locked);
}

void CursorLock::Apply(bool locked) {
    engine::Cursor& c = world().cursor();
    c.lockState = locked ? engine::CursorLockMode::Locked : engine::CursorLockMode::None;
    c.visible = !locked;
}

void CursorLock::OnEnable() {
    Apply(Locked);
}
void CursorLock::OnUpdate() {
    Apply(Locked);
}
void CursorLock::OnDisable() {
    // Leaves Locked unchanged, so enabling again restores it.
    Apply(false);
}

void CursorLock::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Locked", Locked, "Locks and hides the cursor while enabled");
}
