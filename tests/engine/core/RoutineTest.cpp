// Routines: waits on game time and frames, ownership by the behaviour.
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;

namespace {

// Drives coroutines owned by a behaviour through a test world and checks when they resume, stop or
// fail. A routine is started on the behaviour, the world's frames resume it, and steps records how
// far Run has got. Fail and FailOddly throw only after a first wait, so their exceptions surface
// while a frame is running and not inside StartRoutine.
class Blinker : public Behaviour {
    KOSMARA_COMPONENT(Blinker, Behaviour)
    std::vector<std::string> steps;
    Routine Run() {
        steps.push_back("begin");
        co_await WaitSeconds{0.5f};
        steps.push_back("after 0.5");
        co_await NextFrame{};
        steps.push_back("next frame");
    }
    Routine Fail() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Routine FailOddly() {
        co_await NextFrame{};
        throw 42;  // not a std::exception
    }
};

class RoutineTest : public kosmara::testing::TestWorld {};

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOnGameTime) {
    auto& b = MakeWith<Blinker>();
    b.StartRoutine(b.Run());
    EXPECT_EQ(b.steps, (std::vector<std::string>{"begin"}));
    RunFor(0.4f, 0.1f);
    EXPECT_EQ(b.steps.size(), 1u);
    // Four frames of 0.1 s leave the 0.5 s wait pending; this fifth one ends it.
    RunFor(0.1f, 0.1f);
    EXPECT_EQ(b.steps.back(), "after 0.5");
    Frame(0.1f);
    EXPECT_EQ(b.steps.back(), "next frame");
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    auto& a = MakeWith<Blinker>("A");
    auto& b = MakeWith<Blinker>("B");
    a.StartRoutine(a.Run());
    b.StartRoutine(b.Run());
    a.object().SetActive(false);
    world->Destroy(b.object());
    RunFor(1.0f, 0.1f);
    // Deactivation ends a routine and does not pause it: after reactivation steps still holds only
    // "begin".
    a.object().SetActive(true);
    RunFor(1.0f, 0.1f);
    EXPECT_EQ(a.steps, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
    auto& a = MakeWith<Blinker>("A");
    a.StartRoutine(a.Fail());
    // The spare frames show that a failed routine is not resumed, as the error count stays at 1.
    Frames(3);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(LogHas("boom"));
}

TEST_F(RoutineTest, AnExceptionOfAnyTypeIsReportedLikeTheOthers) {
    auto& a = MakeWith<Blinker>("A");
    a.StartRoutine(a.FailOddly());
    Frames(3);
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(LogHas(LogLevel::Error, "Blinker.routine on 'A' failed: unknown exception")) << LogText();
}

}  // namespace
