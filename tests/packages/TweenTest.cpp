// Tweens on scene objects: eases over frames, takeover, from, relative, delay, callbacks and their order.
#include "packages/tween/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Scenes.h"
#include "packages/tween/TweenSystem.h"
#include "support/TestWorld.h"

using namespace engine;
using tween::Ease;
using tween::Tween;
using tween::TweenKind;
using Strings = std::vector<std::string>;

namespace {

// Receives completion callbacks and writes them to one shared record.
class TweenReceiver : public Behaviour {
    KOSMARA_COMPONENT(TweenReceiver, Behaviour)

    static Strings& Record() {
        // One function-local list serves every receiver in the process, so callbacks of different
        // receivers land in one sequence and their relative order can be checked. It outlives each
        // world, so entries stay until someone clears them.
        static Strings r;
        return r;
    }
    std::string label = "R";
    // Done and Second leave different marks for the same receiver: with label "A" they append "A"
    // and "A+". An expected list therefore shows both who was called and through which method.
    void Done() { Record().push_back(label); }
    void Second() { Record().push_back(label + "+"); }
    void Throw() { throw std::runtime_error("receiver failed"); }
};

class TweenTest : public kosmara::testing::TestWorld {
protected:
    // The record is static and would carry entries over from the test before, so each test's
    // fixture empties it first.
    TweenTest() { TweenReceiver::Record().clear(); }

    // The label is set after creation and is what the record shows, so a test that tells receivers
    // apart must give them different labels. The reference belongs to an object of the current
    // world.
    TweenReceiver& Receiver(const std::string& label) {
        auto& r = MakeWith<TweenReceiver>("Receiver " + label);
        r.label = label;
        return r;
    }
    tween::TweenSystem& Tweens() { return world->System<tween::TweenSystem>(); }
    static const Strings& Record() { return TweenReceiver::Record(); }
};

// ---- Eases over real frames

struct EaseOverFrames {
    Ease ease;
    float at[4];  // fraction after 0.25, 0.5, 0.75 and 1 s of a 1 s tween
};

// Takes the frame helpers from TweenTest and the table row from gtest's parameter interface, so
// one test body runs once per ease.
class TweenEaseTest : public TweenTest, public ::testing::WithParamInterface<EaseOverFrames> {};

// Every row moves y from 0 to 10 in 1 s, so the expected height is 10 times the listed fraction.
// InOutBack leaves the range on the way: about -0.997 after the first frame and 10.997 after the
// third, which shows that eased values are not clamped to the start and the target.
TEST_P(TweenEaseTest, PositionFollowsTheEaseFrameByFrame) {
    const EaseOverFrames& c = GetParam();
    SceneObject& o = Make("Part");
    // Non-zero x and z make it visible if the y tween writes the whole position instead of one
    // coordinate.
    o.transform().SetLocalPosition({3, 0, 7});
    Tween::MoveLocalY(o, 10, 1).WithEase(c.ease);
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
        EXPECT_NEAR(o.transform().localPosition().y, 10 * c.at[i], 1e-4f) << "after frame " << i + 1;
    }
    EXPECT_EQ(o.transform().localPosition().x, 3);  // the other coordinates stay
    EXPECT_EQ(o.transform().localPosition().z, 7);
}

// The fractions are the ease formulas at a quarter, half, three quarters and the end. InOutCubic
// gives 4 * 0.25^3 = 0.0625 at the first and, by symmetry, 1 - 0.0625 = 0.9375 at the third. The
// lambda names each case after its ease; gtest needs those names to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Eases, TweenEaseTest,
    ::testing::Values(EaseOverFrames{Ease::Linear, {0.25f, 0.5f, 0.75f, 1}},
                      EaseOverFrames{Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f, 1}},
                      EaseOverFrames{Ease::OutBounce, {0.47265625f, 0.765625f, 0.97265625f, 1}},
                      EaseOverFrames{Ease::InOutBack, {-0.09968184f, 0.5f, 1.09968184f, 1}},
                      EaseOverFrames{Ease::OutElastic, {0.91161165f, 1.015625f, 1.00552427f, 1}}),
    [](const auto& info) { return std::string(tween::ToString(info.param.ease)); });

// Half of the 1 s duration brings x to 20 of 40, while y = 30 and z = 10 must survive each write.
// The comparison is between rotations, so it does not depend on which Euler triple a read-back
// would give.
TEST_F(TweenTest, RotationTweenTurnsOneEulerAngleAndKeepsTheOthers) {
    SceneObject& o = Make("Flap");
    o.transform().SetLocalEulerAngles({0, 30, 10});
    Tween::RotateLocalX(o, 40, 1);
    Frames(2, 0.25f);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(20, 30, 10)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(40, 30, 10)));
}

// ---- End on target, callbacks once

TEST_F(TweenTest, EndsExactlyOnTargetAndCallsBackOnce) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Part");
    // 0.3 s frames do not divide 1 s: the last frame overshoots the duration, the value must not.
    Tween::MoveLocalZ(o, 2.5f, 1).WithEase(Ease::InOutBack).OnComplete(r, &TweenReceiver::Done);
    // Three frames reach 0.9 s, still short of the end, so neither the callback nor the final
    // value may be there yet. The fourth frame passes 1 s at 1.2 s.
    Frames(3, 0.3f);
    EXPECT_TRUE(Record().empty());
    EXPECT_NE(o.transform().localPosition().z, 2.5f);
    Frame(0.3f);
    // Exact equality is deliberate: the end has to be the target itself, not an eased value that
    // rounds close to it.
    EXPECT_EQ(o.transform().localPosition().z, 2.5f);
    EXPECT_EQ(Record(), Strings{"A"});
    // Further frames would expose a finished tween that is still kept and calls back again.
    Frames(5, 0.3f);
    EXPECT_EQ(Record(), Strings{"A"});
    EXPECT_EQ(Tweens().runningCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationEndsInTheNextFrame) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 4, 0).OnComplete(r, &TweenReceiver::Done);
    // Even with no duration the call itself moves nothing. The value and the callback both arrive
    // with the next frame, so a caller can still chain settings after the start.
    EXPECT_EQ(o.transform().localPosition().y, 0);
    Frame();
    EXPECT_EQ(o.transform().localPosition().y, 4);
    EXPECT_EQ(Record(), Strings{"A"});
}

// ---- Takeover

TEST_F(TweenTest, NewTweenOfTheSameKindTakesOverAndDropsTheOldCallbacks) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Gun");
    Tween::MoveLocalZ(o, 10, 1).OnComplete(r, &TweenReceiver::Done);
    Frames(2, 0.25f);  // z = 5
    ASSERT_NEAR(o.transform().localPosition().z, 5, 1e-5f);
    Tween::MoveLocalZ(o, 0, 1).OnComplete(r, &TweenReceiver::Second);
    // The count would be 2 if the replaced tween kept its callback, since both tweens name the
    // same receiver.
    EXPECT_EQ(Tweens().PendingCallbacks(r), 1u);             // the old one's is gone
    EXPECT_NEAR(o.transform().localPosition().z, 5, 1e-5f);  // stopped where it was
    Frames(2, 0.25f);
    EXPECT_NEAR(o.transform().localPosition().z, 2.5f, 1e-5f);  // the new one starts from 5
    // With the two frames above this makes 1.5 s for a 1 s tween, so a leftover callback of the
    // first tween would have had time to run as well.
    Frames(4, 0.25f);
    EXPECT_EQ(o.transform().localPosition().z, 0);
    EXPECT_EQ(Record(), Strings{"A+"});  // the first callback never ran
}

TEST_F(TweenTest, DelayedTweenTakesOverAtTheCallAndWaitsWhereTheOldOneStopped) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Flap");
    Tween::MoveLocalY(o, 10, 1).OnComplete(r, &TweenReceiver::Done);
    Frames(2, 0.25f);  // y = 5
    // The offset is added to the 5 reached so far, so the target is 5 + 2 = 7. Without the
    // takeover at the call, the old tween would carry y on to 10 during the delay.
    Tween::MoveLocalY(o, 2, 1).Relative().Delay(0.5f);
    // A tween that is still waiting out its delay counts as tweening.
    EXPECT_TRUE(Tween::IsTweening(o.transform(), TweenKind::LocalPositionY));
    Frames(2, 0.25f);  // the new one's delay: the old one no longer moves the object
    EXPECT_NEAR(o.transform().localPosition().y, 5, 1e-5f);
    Frames(4, 0.25f);
    EXPECT_NEAR(o.transform().localPosition().y, 7, 1e-5f);
    // The second tween has no callback and the first lost its own at the takeover, so nothing may
    // be recorded even though a full tween has ended.
    EXPECT_TRUE(Record().empty());
}

TEST_F(TweenTest, TwoKindsOnOneObjectRunIndependently) {
    struct Pair {
        TweenKind a, b;
    };
    // The pairs mix a rotation with a position, two position axes, and two neighbouring angles
    // twice. The angle pairs matter most, because both tweens write parts of one rotation and must
    // not undo each other.
    for (const Pair& p : {Pair{TweenKind::LocalEulerX, TweenKind::LocalPositionY},
                          Pair{TweenKind::LocalPositionY, TweenKind::LocalPositionZ},
                          Pair{TweenKind::LocalEulerX, TweenKind::LocalEulerY},
                          Pair{TweenKind::LocalEulerY, TweenKind::LocalEulerZ}}) {
        SCOPED_TRACE(std::string(tween::ToString(p.a)) + " with " + tween::ToString(p.b));
        // All pairs run in one test and share the static record, so it is emptied for each pair.
        TweenReceiver::Record().clear();
        TweenReceiver& r = Receiver("A");
        TweenReceiver& q = Receiver("B");
        SceneObject& o = Make("Part");
        // The first tween covers 0 to 1 s and the second 0.5 to 1.5 s. They overlap for half a
        // second, and each also runs for a while alone, so the end of one must not stop or disturb
        // the other.
        Tween::Start(o.transform(), p.a, 20, 1).OnComplete(r, &TweenReceiver::Done);
        Frames(2, 0.25f);
        Tween::Start(o.transform(), p.b, 30, 1).OnComplete(q, &TweenReceiver::Done);
        Frames(2, 0.25f);
        EXPECT_EQ(Record(), Strings{"A"});
        Frames(2, 0.25f);
        EXPECT_EQ(Record(), (Strings{"A", "B"}));
        // Builds the expected rotation and position from whichever kinds the pair has. For
        // LocalEulerX with LocalPositionY that is angles (20, 0, 0) and position (0, 30, 0); for
        // LocalEulerX with LocalEulerY it is angles (20, 30, 0) and position zero.
        Vector3 wanted;
        if (tween::IsRotation(p.a)) wanted[tween::AxisOf(p.a)] = 20;
        if (tween::IsRotation(p.b)) wanted[tween::AxisOf(p.b)] = 30;
        EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(wanted)));
        Vector3 position;
        if (!tween::IsRotation(p.a)) position[tween::AxisOf(p.a)] = 20;
        if (!tween::IsRotation(p.b)) position[tween::AxisOf(p.b)] = 30;
        EXPECT_EQ(o.transform().localPosition(), position);
    }
}

// ---- From, relative, delay

TEST_F(TweenTest, FromSetsTheValueAtOnceAndTheDelayLeavesItThere) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Flap");
    Tween::RotateLocalX(o, 0, 1)
        .From(-90)
        .Delay(0.5f)
        .WithEase(Ease::Linear)
        .OnComplete(r, &TweenReceiver::Done);
    // No frame has run yet: From writes its value during the call, although the tween still has a
    // delay in front of it.
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(-90, 0, 0)));
    Frames(2, 0.25f);  // the whole delay
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(-90, 0, 0)));
    // A quarter of the way from -90 to 0 is -67.5. Had the delay counted towards the duration, the
    // tween would already be at three quarters, -22.5.
    Frame(0.25f);  // the duration counts from here
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(-67.5f, 0, 0)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Record().empty());
    Frame(0.25f);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::identity()));
    EXPECT_EQ(Record(), Strings{"A"});
}

TEST_F(TweenTest, DelayThatEndsMidFrameHandsTheRestOfTheFrameToTheDuration) {
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 10, 1).Delay(0.3f);
    Frame(0.25f);
    EXPECT_EQ(o.transform().localPosition().y, 0);
    // The motion so far is 0.2 s of 1 s, so y is 10 * 0.2 = 2. Dropping the rest of the frame
    // would leave y at 0, and counting the whole frame would give 2.5.
    Frame(0.25f);  // 0.05 s of delay left, 0.2 s of motion
    EXPECT_NEAR(o.transform().localPosition().y, 2, 1e-4f);
}

// Starts from 1 rather than 0 so that a write of a default start value at the call would show.
TEST_F(TweenTest, WithoutDelayTheObjectStaysAtItsStartUntilTheNextFrame) {
    SceneObject& o = Make("Part");
    o.transform().SetLocalPosition({0, 1, 0});
    Tween::MoveLocalY(o, 5, 1);
    EXPECT_EQ(o.transform().localPosition().y, 1);
}

TEST_F(TweenTest, RelativeTargetIsTheValueAtTheCallPlusTheOffset) {
    struct Case {
        const char* name;
        float start;
        float by;
        bool from;  // also start from 0: the base stays the value at the call
        float end;
    };
    for (const Case& c :
         {Case{"up", 10, 30, false, 40}, Case{"down", 10, -30, false, -20}, Case{"from", 10, 30, true, 40}}) {
        SCOPED_TRACE(c.name);
        SceneObject& o = Make("Part");
        o.transform().SetLocalPosition({0, c.start, 0});
        auto h = Tween::MoveLocalY(o, c.by, 1).Relative();
        // From is applied after Relative, and the end must stay 10 + 30 = 40. A base taken again
        // from the new start would end at 30.
        if (c.from) h.From(0);
        Frames(2, 0.25f);
        const float from = c.from ? 0 : c.start;
        // Half the time is half the way between start and end: 25 for "up", -5 for "down" and 20
        // for "from".
        EXPECT_NEAR(o.transform().localPosition().y, from + (c.end - from) * 0.5f, 1e-4f);
        Frames(2, 0.25f);
        EXPECT_EQ(o.transform().localPosition().y, c.end);
    }
}

// The second tween builds on the end of the first: -80 + 80 brings the object back to rest. A lost
// sign in the first or a wrong base in the second would leave it turned.
TEST_F(TweenTest, RelativeRotationFromRestReachesTheNegativeAngle) {
    SceneObject& o = Make("Support");
    Tween::RotateLocalX(o, -80, 2).Relative().WithEase(Ease::InOutBack);
    RunFor(2);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(-80, 0, 0)));
    Tween::RotateLocalX(o, 80, 2).Relative().WithEase(Ease::InOutBack);
    RunFor(2);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::identity()));
}

TEST_F(TweenTest, AnglesPastNinetyKeepTheOtherAnglesAcrossTweens) {
    // A door turned half round about y opens by 100 about x and closes from 100 to 0. Read back
    // from the rotation, (100, 180, 0) would come out as (80, 0, 180), and a tween from 100 based
    // on that would spin the door the wrong way round.
    SceneObject& o = Make("Door");
    o.transform().SetLocalEulerAngles({0, 180, 0});
    Tween::RotateLocalX(o, 100, 1).Relative();
    RunFor(1);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(100, 180, 0)));
    // From replaces only x, so y must still be 180 here. With the read-back angles (80, 0, 180) as
    // base, it would give (100, 0, 180), which is the same rotation as (80, 180, 0) and not the
    // one expected.
    Tween::RotateLocalX(o, 0, 1).From(100);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(100, 180, 0)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(50, 180, 0)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(0, 180, 0)));
}

TEST_F(TweenTest, RotationWrittenBySomeoneElseIsTakenAsItIs) {
    SceneObject& o = Make("Part");
    Tween::RotateLocalX(o, 30, 1);
    RunFor(1);
    // This write bypasses the tweens. The next one must start from (0, 45, 0); angles remembered
    // from the first tween would lose the 45 about y and end at (10, 0, 0).
    o.transform().SetLocalEulerAngles({0, 45, 0});
    Tween::RotateLocalX(o, 10, 1);
    RunFor(1);
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(10, 45, 0)));
}

// ---- Callback order and receivers

TEST_F(TweenTest, TweensEndingInOneFrameCallBackInTheOrderTheyStarted) {
    TweenReceiver& r = Receiver("R");
    std::vector<SceneObject*> parts;
    for (int i = 0; i < 5; ++i)
        parts.push_back(&Make("Part" + std::to_string(i)));
    // The start order differs from the order in which the parts were made, so a pass that went by
    // object instead of by start would record 0 to 4 and fail.
    const int startOrder[] = {3, 1, 4, 0, 2};
    for (int i : startOrder)
        Tween::MoveLocalY(*parts[i], 1, 1).OnComplete(r, [i](TweenReceiver&) {
            TweenReceiver::Record().push_back(std::to_string(i));
        });
    RunFor(1);
    EXPECT_EQ(Record(), (Strings{"3", "1", "4", "0", "2"}));
}

// The receivers are interleaved as B, A, B on purpose: grouping callbacks by receiver would record
// B, B+, A instead.
TEST_F(TweenTest, CallbacksOfOneTweenRunInTheOrderAdded) {
    TweenReceiver& a = Receiver("A");
    TweenReceiver& b = Receiver("B");
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 1, 0.5f)
        .OnComplete(b, &TweenReceiver::Done)
        .OnComplete(a, &TweenReceiver::Done)
        .OnComplete(b, &TweenReceiver::Second);
    EXPECT_EQ(Tweens().PendingCallbacks(a), 1u);
    EXPECT_EQ(Tweens().PendingCallbacks(b), 2u);
    RunFor(0.5f);
    EXPECT_EQ(Record(), (Strings{"B", "A", "B+"}));
    EXPECT_EQ(Tweens().PendingCallbacks(b), 0u);
}

TEST_F(TweenTest, TakenOverTweenGoesToTheEndOfTheOrder) {
    TweenReceiver& r = Receiver("R");
    SceneObject& a = Make("A");
    SceneObject& b = Make("B");
    Tween::MoveLocalY(a, 1, 1).OnComplete(r, [](TweenReceiver&) { TweenReceiver::Record().push_back("a"); });
    Tween::MoveLocalY(b, 1, 1).OnComplete(r, [](TweenReceiver&) { TweenReceiver::Record().push_back("b"); });
    Frames(2, 0.25f);
    // Half a second is left for b, and the replacement lasts 0.5 s, so both end in the same frame.
    // If it had inherited the old tween's place, "a2" would come before "b".
    Tween::MoveLocalY(a, 2, 0.5f).OnComplete(r, [](TweenReceiver&) {
        TweenReceiver::Record().push_back("a2");
    });
    RunFor(0.5f);
    EXPECT_EQ(Record(), (Strings{"b", "a2"}));
}

// A callback that starts a relative tween reads the value of the moment: the final value of a tween
// that ended earlier in the same pass, the current value of one it takes over.
TEST_F(TweenTest, RelativeTweenStartedInACallbackBuildsOnTheValueOfTheMoment) {
    // The arm's tween starts first and so is handled before the trigger's in a pass. With 1 s it
    // has just ended at 80 when the callback runs, and the arm goes on to 80 - 35 = 45. With 2 s
    // it is halfway at 40 and is taken over, so the arm goes on to 5.
    struct Case {
        const char* name;
        float armDuration;  // the arm's tween of +80 started first; the trigger's ends after 1 s
        float armWhenCalled;
    };
    for (const Case& c : {Case{"arm ended earlier in the pass", 1, 80}, Case{"arm still moving", 2, 40}}) {
        SCOPED_TRACE(c.name);
        TweenReceiver& r = Receiver("R");
        SceneObject& arm = Make("Arm");
        SceneObject& trigger = Make("Trigger");
        Tween::RotateLocalX(arm, 80, c.armDuration).Relative();
        // The arm is captured by reference, which holds because the callback runs inside this turn
        // of the loop.
        Tween::MoveLocalY(trigger, 1, 1).OnComplete(r, [&arm](TweenReceiver&) {
            Tween::RotateLocalX(arm, -35, 1).Relative();
        });
        RunFor(1, 0.25f);
        EXPECT_TRUE(Quaternion::ApproxEqual(arm.transform().localRotation(),
                                            Quaternion::Euler(c.armWhenCalled, 0, 0)));
        RunFor(1, 0.25f);
        EXPECT_TRUE(Quaternion::ApproxEqual(arm.transform().localRotation(),
                                            Quaternion::Euler(c.armWhenCalled - 35, 0, 0)));
        EXPECT_EQ(Tweens().runningCount(), 0u);
    }
}

// Only the receiver goes; the moved object stays. The tween therefore still reaches its target,
// and the callback added after the skipped one is still called.
TEST_F(TweenTest, DestroyedReceiverIsSkippedAndTheOthersStillRun) {
    TweenReceiver& a = Receiver("A");
    TweenReceiver& b = Receiver("B");
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 1, 1).OnComplete(a, &TweenReceiver::Done).OnComplete(b, &TweenReceiver::Done);
    world->Destroy(a.object());
    RunFor(1);
    EXPECT_EQ(Record(), Strings{"B"});
    EXPECT_EQ(o.transform().localPosition().y, 1);
}

// Both callbacks belong to one tween, so the second entry proves that the exception ends only the
// callback that threw and not the rest of the list.
TEST_F(TweenTest, ThrowingCallbackBecomesAnErrorLineAndTheNextStillRuns) {
    TweenReceiver& a = Receiver("A");
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 1, 0.5f).OnComplete(a, &TweenReceiver::Throw).OnComplete(a, &TweenReceiver::Done);
    RunFor(0.5f);
    EXPECT_EQ(Record(), Strings{"A"});
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(LogHas(LogLevel::Error, "receiver failed"));
}

// The reverse of a lost receiver: here the receiver lives and the tweened object is gone. That
// counts neither as completion nor as an error, so nothing is recorded or logged.
TEST_F(TweenTest, DestroyedObjectDropsItsTweenWithoutCallbacks) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 1, 1).OnComplete(r, &TweenReceiver::Done);
    Frames(2, 0.25f);
    world->DestroyImmediate(&o);
    RunFor(1);
    EXPECT_TRUE(Record().empty());
    EXPECT_EQ(Tweens().runningCount(), 0u);
    EXPECT_EQ(Errors(), 0);
}

// The BrightmothTest pattern: a callback starts the next tween of the same kind on the same object.
class Spring : public Behaviour {
    KOSMARA_COMPONENT(Spring, Behaviour)
    int drops = 0;
    int returns = 0;
    // StartAnim and EndAnim start each other through their completion callbacks, so one call sets
    // off an endless loop. The counters tell how many tweens of each direction have been started.
    void StartAnim() {
        ++drops;
        Tween::MoveLocalY(object(), -1, 0.5f).WithEase(Ease::OutElastic).OnComplete(*this, &Spring::EndAnim);
    }
    void EndAnim() {
        ++returns;
        Tween::MoveLocalY(object(), 0, 0.5f).WithEase(Ease::OutElastic).OnComplete(*this, &Spring::StartAnim);
    }
};

TEST_F(TweenTest, CallbackCanStartTheNextTweenOfTheSameKind) {
    Spring& s = MakeWith<Spring>("Spring");
    // The direct call is the first drop; the second one counted below can only come from the
    // return tween's callback.
    s.StartAnim();
    RunFor(0.5f);
    EXPECT_EQ(s.object().transform().localPosition().y, -1);
    EXPECT_EQ(s.returns, 1);
    EXPECT_TRUE(Tween::IsTweening(s.transform(), TweenKind::LocalPositionY));
    // The return tween started inside the pass is first advanced in the next frame, so it ends a
    // whole 0.5 s later, where the loop starts the next drop.
    RunFor(0.5f);
    EXPECT_EQ(s.object().transform().localPosition().y, 0);
    EXPECT_EQ(s.drops, 2);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCallbacks) {
    TweenReceiver& r = Receiver("A");
    SceneObject& o = Make("Part");
    auto h = Tween::MoveLocalY(o, 1, 1).OnComplete(r, &TweenReceiver::Done);
    Frames(2, 0.25f);
    EXPECT_TRUE(h.IsRunning());
    Tween::Cancel(o.transform(), TweenKind::LocalPositionY);
    EXPECT_FALSE(h.IsRunning());
    RunFor(1);
    EXPECT_NEAR(o.transform().localPosition().y, 0.5f, 1e-5f);
    EXPECT_TRUE(Record().empty());
    // A handle that still acted on the object would put y at 7 at once, because From writes during
    // the call.
    h.Delay(3).From(7);  // a handle of an ended tween does nothing
    EXPECT_NEAR(o.transform().localPosition().y, 0.5f, 1e-5f);
}

TEST_F(TweenTest, SceneUnloadDropsEveryTween) {
    SceneObject& o = Make("Part");
    Tween::MoveLocalY(o, 1, 1);
    world->scenes().Unload();
    EXPECT_EQ(Tweens().runningCount(), 0u);
    // A frame after the unload shows that the system can go on without the objects it was moving.
    Frame();
}

}  // namespace
