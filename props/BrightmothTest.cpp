// Drop and elastic spring-back of an object on a press.
#include "props/BrightmothTest.h"

#include "engine/input/Input.h"
#include "packages/tween/Tween.h"

// The position is taken once, and both tweens aim at absolute heights derived from it, so
// interrupted drops never add up: at y 5 with moveDistance 2, every drop aims at 3 and every
// return at 5.
void BrightmothTest::OnStart() {
    originalPos = myObject->transform().localPosition();
}

void BrightmothTest::OnUpdate() {
    if (world().input().GetMouseButtonDown(0)) StartAnim();
}

void BrightmothTest::StartAnim() {
    tween::Tween::MoveLocalY(*myObject, originalPos.y - moveDistance, moveTimeA)
        .WithEase(tween::Ease::OutElastic)
        .OnComplete(*this, &BrightmothTest::EndAnim);
}

void BrightmothTest::EndAnim() {
    tween::TweenHandle back =
        tween::Tween::MoveLocalY(*myObject, originalPos.y, moveTimeB).WithEase(tween::Ease::OutElastic);
    // EndAnim and StartAnim keep each other going through their completions. The flag is read as
    // the spring-back starts, so clearing loopAnim during a spring-back still allows one more drop
    // and return.
    if (loopAnim) back.OnComplete(*this, &BrightmothTest::StartAnim);
}

void BrightmothTest::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("myObject", myObject, "Object dropped and sprung back");
    f("loopAnim", loopAnim, "Repeats the drop and spring-back");
    f("moveDistance", moveDistance, "Drop along the local y axis, m");
    f("moveTimeA", moveTimeA, "Seconds the drop takes");
    f("moveTimeB", moveTimeB, "Seconds the spring-back takes");
    f("fooBar", fooBar, "Editor value; nothing reads it");
}
