// Connects the on-screen fire and weapon-switch buttons and the simple-control switch to the craft.
//
// Holding fire asks the kit weapon controller to launch on every frame; the launcher applies its own
// fire rate, ammunition and reload rules, so this gives continuous fire at the launcher's rate.
#pragma once
#include "engine/Engine.h"
#include "engine/gui/GuiSkin.h"
#include "game/FlightSystem.h"
#include "kit/TouchArea.h"
#include "kit/ViewSwitcher.h"

class PlayerController : public engine::Behaviour {
    KOSMARA_COMPONENT(PlayerController, engine::Behaviour)

private:
    engine::Ref<FlightSystem> flight;
    engine::Ref<ViewSwitcher> View;  // held only

public:
    // Player-control flag the HUD keeps; nothing here depends on it.
    bool Active = true;
    // Copied into FlightSystem.SimpleControl every frame.
    bool SimpleControl = false;
    bool Acceleration = false;          // editor setting; nothing reads it
    float AccelerationSensitivity = 5;  // editor setting; nothing reads it

private:
    TouchArea controllerTouch;
    TouchArea fireTouch;
    TouchArea switchTouch;
    TouchArea sliceTouch;
    bool directVelBack = false;

public:
    engine::Ref<engine::GuiSkin> skin;  // nothing reads it
    bool ShowHowto = false;             // nothing reads it
    bool onfire = false;                // true while the fire button is held
    bool camera = false;                // set on the first frame

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    // Bound to the press and the release of the fire button.
    void FireOn();
    void FireOff();
    // Bound to the weapon-switch button: next launcher, wrapping to the first.
    void ChangeWeapon();

    FlightSystem* flightSystem() const { return flight.get(); }
    ViewSwitcher* view() const { return View.get(); }
    const TouchArea& controllerArea() const { return controllerTouch; }
    const TouchArea& fireArea() const { return fireTouch; }
    const TouchArea& switchArea() const { return switchTouch; }
    const TouchArea& sliceArea() const { return sliceTouch; }
    bool directVelocityBackup() const { return directVelBack; }

    void Fields(engine::FieldVisitor& f) override;
};
