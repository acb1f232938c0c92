// Player controls: fire and switch requests, simple-control switch, touch regions.
#include "game/PlayerController.h"

#include "game/FlightSystem.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"

void PlayerController::OnStart() {
    engine::World& w = world();
    flight = GetComponent<FlightSystem>();
    View = w.FindFirst<ViewSwitcher>();
    const float H = static_cast<float>(w.screen().height);
    const float halfW = static_cast<float>(w.screen().width / 2);  // integer half, rounded down
    // With a screen height of 720, the controller region covers y 0 to 620 and the switch region
    // the remaining 620 to 720 of the same half; the slice region overlaps the controller's first
    // 50. The sizes are taken once here and do not follow a later change of screen size.
    controllerTouch = TouchArea(engine::Rect(0, 0, halfW, H - 100));
    fireTouch = TouchArea(engine::Rect(halfW, 0, halfW, H));
    switchTouch = TouchArea(engine::Rect(0, H - 100, halfW, 100));
    sliceTouch = TouchArea(engine::Rect(0, 0, halfW, 50));
    if (FlightSystem* f = flight.get()) directVelBack = f->DirectVelocity;
}

void PlayerController::OnUpdate() {
    FlightSystem* f = flight.get();
    if (f) f->SimpleControl = SimpleControl;
    if (!camera) camera = true;
    // FireOn and FireOff only set the flag that is polled here, so a press and release that both
    // come between two updates launch nothing.
    if (onfire && f) {
        if (WeaponController* weapons = f->WeaponControl.get()) weapons->LaunchWeapon();
    }
}

void PlayerController::FireOn() {
    onfire = true;
}

void PlayerController::FireOff() {
    onfire = false;
}

void PlayerController::ChangeWeapon() {
    // A press that arrives before OnStart has filled the reference still finds the craft by a
    // direct lookup, whose result is not stored.
    FlightSystem* f = flight ? flight.get() : GetComponent<FlightSystem>();
    if (!f) return;
    if (WeaponController* weapons = f->WeaponControl.get()) weapons->SwitchWeapon();
}

void PlayerController::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Active", Active, "Player-control flag the HUD keeps; nothing here depends on it");
    f("SimpleControl", SimpleControl, "Copied into the FlightSystem's SimpleControl every frame");
    f("Acceleration", Acceleration, "Editor setting; nothing reads it");
    f("AccelerationSensitivity", AccelerationSensitivity, "Editor setting; nothing reads it");
    f("skin", skin, "Nothing reads it");
    f("ShowHowto", ShowHowto, "Nothing reads it");
    f("onfire", onfire, "True while the fire button is held");
    f("camera", camera, "Set on the first frame");
}
