// A container's push button: a click on it (pointer button 0 goes down while the pointer is over its
// collider) flips the container's door target, starts the door, presses the button in and out, and
// lights it in the action colour until the door stops.
//
// Clicks while the door moves are ignored. The button's heights are absolute local y values: pressed
// to pushButtonDist, released to its negation. The colour is set on the button renderer's own
// material instance, so other buttons sharing the material keep theirs.
#pragma once
#include "engine/Engine.h"

class Container_Open_Close;
namespace engine {
class Material;
}

class Container_Example_Keys_01 : public engine::Behaviour {
    KOSMARA_COMPONENT(Container_Example_Keys_01, engine::Behaviour)

    engine::Ref<Container_Open_Close> containerScript;
    // "_EmissionColor" of the button while the door is idle, and from a click until the door stops.
    engine::Color neutralColor = engine::Color(1, 1, 1, 1);
    engine::Color actionColor = engine::Color(1, 0, 0, 1);

    // The material instance the button's colour is set on.
    engine::Material* material() const;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPointerOver() override;

private:
    void ButtonAnimEnd();

    engine::Ref<engine::Material> rend;
    engine::Ref<engine::Transform> button;
    float pushButtonDist = -0.01f;
};
