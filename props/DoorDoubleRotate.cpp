// Swinging double door: trigger events pick the goal, each frame eases the leaves toward it.
#include "props/DoorDoubleRotate.h"

#include "engine/audio/AudioSource.h"

using engine::Quaternion;
using engine::Vector3;

// Only the goal changes here; OnUpdate does the moving. An event in mid-swing therefore turns the
// leaves around from where they are, without a jump.
void DoorDoubleRotate::OnTriggerBegin(engine::Collider&) {
    opening = true;
    PlaySound();
}

void DoorDoubleRotate::OnTriggerEnd(engine::Collider&) {
    opening = false;
    PlaySound();
}

// The source is looked up at each event, and a door without one simply stays silent.
void DoorDoubleRotate::PlaySound() {
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
}

void DoorDoubleRotate::OnUpdate() {
    // The leaves mirror each other: with an angle of 90 the left one aims at 90 and the right one
    // at -90. The other two angles of the goal are 0, so any tilt the leaves had about those axes
    // is eased away as well.
    const float a = opening ? doorOpenAngle : doorCloseAngle;
    Vector3 left, right;
    switch (directionType) {
        case Direction::X:
            left = Vector3(a, 0, 0);
            right = Vector3(-a, 0, 0);
            break;
        case Direction::Y:
            left = Vector3(0, a, 0);
            right = Vector3(0, -a, 0);
            break;
        case Direction::Z:
            left = Vector3(0, 0, a);
            right = Vector3(0, 0, -a);
            break;
        default:
            // A directionType other than the three axes leaves both leaves as they are.
            return;
    }
    // Share of the remaining turn made in this frame: 0.02 s at openSmooth 2 gives 0.04, so 90
    // degrees left become 86.4, then about 82.9.
    const float t = world().time().delta() * openSmooth;
    // Each leaf is tested on its own, so a door with a single leaf still works.
    if (engine::Transform* l = doorL.get())
        l->SetLocalRotation(Quaternion::Slerp(l->localRotation(), Quaternion::Euler(left), t));
    if (engine::Transform* r = doorR.get())
        r->SetLocalRotation(Quaternion::Slerp(r->localRotation(), Quaternion::Euler(right), t));
}

void DoorDoubleRotate::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("doorL", doorL, "Left leaf");
    f("doorR", doorR, "Right leaf, turned the opposite way");
    f("doorOpenAngle", doorOpenAngle, "Hinge angle of the open door, degrees (an absolute local rotation)");
    f("doorCloseAngle", doorCloseAngle, "Hinge angle of the closed door, degrees");
    f("openSmooth", openSmooth, "Approach rate toward the goal, per second");
    f("directionType", directionType, "Hinge axis in the leaves' local frame: X, Y or Z");
}
