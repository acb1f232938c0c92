// Sliding double door: trigger events pick the goal, each frame eases the opening fraction toward it.
#include "props/DoorDoubleSlide.h"

#include "engine/audio/AudioSource.h"

using engine::Vector3;

// Wherever the leaves stand when this runs counts as the closed door. OnUpdate computes both
// positions from these two records, so they must be taken before it first moves a leaf. A leaf
// that is not set is skipped here and in OnUpdate.
void DoorDoubleSlide::OnStart() {
    if (engine::Transform* l = doorL.get()) initialDoorL = l->localPosition();
    if (engine::Transform* r = doorR.get()) initialDoorR = r->localPosition();
}

void DoorDoubleSlide::OnTriggerBegin(engine::Collider&) {
    opening = true;
    PlaySound();
}

void DoorDoubleSlide::OnTriggerEnd(engine::Collider&) {
    opening = false;
    PlaySound();
}

void DoorDoubleSlide::PlaySound() {
    if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
}

void DoorDoubleSlide::OnUpdate() {
    // The axis is chosen anew every frame, so changing directionType on an open door moves the
    // leaves to the new axis at the next update. A value outside the enum keeps the previous
    // direction.
    switch (directionType) {
        case Direction::X:
            doorDirection = Vector3(1, 0, 0);
            break;
        case Direction::Y:
            doorDirection = Vector3(0, 1, 0);
            break;
        case Direction::Z:
            doorDirection = Vector3(0, 0, -1);
            break;
        default:
            break;
    }
    // Covers a share of the remaining way, so the doors start fast and slow down near the goal. At
    // speed 2 and a 0.02 s frame the share is 0.04: point goes from 0 to 0.04, then to 0.0784.
    point = engine::Mathf::Lerp(point, opening ? 1.0f : 0.0f, world().time().delta() * speed);
    // Positions are set from the closed position rather than added up, so no error builds up over
    // many openings. With point 0.5 and openDistance 2, each leaf stands 1 unit from closed.
    if (engine::Transform* l = doorL.get())
        l->SetLocalPosition(initialDoorL + doorDirection * point * openDistance);
    if (engine::Transform* r = doorR.get())
        r->SetLocalPosition(initialDoorR - doorDirection * point * openDistance);
}

void DoorDoubleSlide::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("doorL", doorL, "Left leaf: slides along +x, +y or -z of the parent");
    f("doorR", doorR, "Right leaf: slides the opposite way");
    f("directionType", directionType, "Axis the leaves slide along: X, Y or Z");
    f("speed", speed, "Approach rate toward open or closed, per second");
    f("openDistance", openDistance, "How far each leaf moves when fully open, in the parent's local units");
}
