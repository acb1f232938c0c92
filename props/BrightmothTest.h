// Drops a scene object by a distance and springs it back with an elastic ease on every press of the
// primary pointer button (anywhere on the screen), once per press or, with loopAnim, without end.
//
// A press during a drop or spring-back starts a new drop from where the object is; the running tween
// is taken over (its completion dropped), so without loopAnim a press still ends in one spring-back.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class BrightmothTest : public engine::Behaviour {
    KOSMARA_COMPONENT(BrightmothTest, engine::Behaviour)

    // An editor value nothing reads.
    enum class MyEnum : int32_t { One = 0, Two = 1, Three = 2 };

    engine::Ref<engine::SceneObject> myObject;
    bool loopAnim = false;
    // Drop along the local y axis, and the durations of the drop and of the spring-back.
    float moveDistance = 2;
    float moveTimeA = 2;
    float moveTimeB = 2;
    MyEnum fooBar = MyEnum::One;

    // myObject's local position when this component started.
    const engine::Vector3& restPosition() const { return originalPos; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void StartAnim();
    void EndAnim();

    engine::Vector3 originalPos;
};

KOSMARA_ENUM(BrightmothTest::MyEnum, {"One", BrightmothTest::MyEnum::One},
             {"Two", BrightmothTest::MyEnum::Two}, {"Three", BrightmothTest::MyEnum::Three})
