// Tweens stepped by the engine's frames: timing, values, loops, callbacks, killing and handles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Drives tweens with the engine's fixed headless frames and checks the values, callbacks and
// handles after exact frame counts. A tween is made by a static call and set up by chained
// setters; it does nothing until the next frame steps it, after which it writes its value, runs
// its callbacks and, unless told otherwise, is killed on completion. Frames last 1/60 s, so a
// duration of 0.5 s is 30 frames, and most expected numbers follow from that. Handles may outlive
// their tweens, whose records are reused, so many tests check what a late call does.
constexpr float kFrame = Engine::kHeadlessFrame;

// Compares each component on its own. The tolerance absorbs rounding from summed frame times; end
// values are mostly compared exactly instead, because a finished tween lands on its end.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TweenTest : public testing_support::EngineTest {
protected:
    // The scene object owns the transform, so the pointer is good only until that object is
    // destroyed.
    Transform* MakeTransform(const char* name = "Box") { return GameObject::Create(name)->transform(); }
};

// ---------------------------------------------------------------- timing and values

TEST_F(TweenTest, MoveUsesOutQuadByDefaultAndLandsExactlyOnTime) {
    Transform* box = MakeTransform();
    Tween::Move(box, {10, 0, 0}, 1.0f);
    Frames(30);
    EXPECT_NEAR(box->position().x, 7.5f, 1e-3f);  // out-quad at half time
    // One frame short of the end: out-quad at 59/60 is 1 - (1/60)^2, about 0.9997, so x is near
    // 9.997 and must not have snapped to 10 yet.
    Frames(29);
    EXPECT_LT(box->position().x, 10.0f);
    Frame();
    EXPECT_EQ(box->position(), (Vector3{10, 0, 0}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EachTransformTweenDrivesItsOwnProperty) {
    GameObject* parent = GameObject::Create("Parent");
    // The offset parent separates local from world space: the child ends at local (0, 0, 5) but
    // world (100, 0, 5).
    parent->transform()->SetPosition({100, 0, 0});
    Transform* child = GameObject::Create("Child", parent->transform())->transform();
    Transform* other = MakeTransform("Other");
    // Three different scales show that ScaleY leaves x and z alone; y goes from 3 to 1 and passes
    // 2 half way.
    other->SetLocalScale({2, 3, 4});

    Tween::LocalMove(child, {0, 0, 5}, 0.5f).SetEase(Ease::Linear);
    Tween::LocalRotate(child, {0, 90, 0}, 0.5f).SetEase(Ease::Linear);
    Tween::ScaleY(other, 1, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(child, 2.0f, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    ExpectNear(child->localPosition(), {0, 0, 2.5f});
    EXPECT_NEAR(child->localEulerAngles().y, 45.0f, 0.05f);
    ExpectNear(other->localScale(), {2, 2, 4});  // only y moves
    ExpectNear(child->localScale(), {1.5f, 1.5f, 1.5f});
    Frames(15);
    ExpectNear(child->position(), {100, 0, 5});
    ExpectNear(other->localScale(), {2, 1, 4});
}

TEST_F(TweenTest, OutBackOvershootsTheEndBeforeSettling) {
    Transform* box = MakeTransform();
    Tween::Move(box, {1, 0, 0}, 1.0f).SetEase(Ease::OutBack);
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        // The peak falls somewhere between the ends, so the largest value over all 60 frames is
        // kept.
        highest = std::max(highest, box->position().x);
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(box->position().x, 1.0f);
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheStart) {
    Transform* box = MakeTransform();
    box->SetPosition({1, 2, 3});
    // The end is taken as start plus offset: (1, 2, 3) + (0, 10, 0) = (1, 12, 3), reached after 6
    // frames.
    Tween::Move(box, {0, 10, 0}, 0.1f).SetRelative();
    Frames(6);
    ExpectNear(box->position(), {1, 12, 3});
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    Transform* box = MakeTransform();
    std::vector<int> startFrames;
    Tween::Move(box, {0, 0, 10}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnStart([&] {
        // Storing the frame number rather than a count shows both when the start fires and that it
        // fires once.
        startFrames.push_back(static_cast<int>(Time::frameCount()));
    });
    Frames(5);
    box->SetPosition({0, 0, 4});  // moved during the delay: the tween starts from here
    // 5 + 9 = 14 frames, one short of the 15 in the 0.25 s delay.
    Frames(9);
    EXPECT_TRUE(startFrames.empty());
    EXPECT_EQ(box->position().z, 4.0f);
    Frame();  // 0.25 s
    EXPECT_EQ(startFrames, (std::vector<int>{15}));
    Frames(15);
    // Half of the way from 4, not from 0: 4 + (10 - 4) / 2 = 7. A start value read when the tween
    // was made would give 5.
    EXPECT_NEAR(box->position().z, 7.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(box->position().z, 10.0f);
    EXPECT_EQ(startFrames.size(), 1u);
}

TEST_F(TweenTest, ValueTweensCoverFloatIntVectorAndColour) {
    float f = 2;
    int i = 0;
    Vector3 v{};
    // Black is opaque and clear is fully transparent, so alpha is the channel that moves, from 1
    // to 0.
    Color c = Color::black();
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 4.0f, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return i; }, [&](int x) { i = x; }, 10, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{2, 4, 6}, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::clear(), 0.5f).SetEase(Ease::Linear);
    std::vector<float> seen;
    // Float takes its start as an argument, while To asks its getter for it; here the value runs
    // downwards, from 1 to 0.
    Tween::Float(1, 0, 0.5f, [&](float x) { seen.push_back(x); }).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(f, 3.0f, 1e-4f);
    EXPECT_EQ(i, 5);
    ExpectNear(v, {1, 2, 3});
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(seen.back(), 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(f, 4.0f);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(c, Color::clear());
    EXPECT_EQ(seen.back(), 0.0f);
    EXPECT_EQ(seen.size(), 30u);  // one value per step
}

// Paying into a zone: the balance and the price move in lockstep, so what leaves one arrives in
// the other on every frame, up to rounding.
TEST_F(TweenTest, TwoIntTweensOverTheSameTimeStayInLockstep) {
    const int cash = 777, price = 1000;
    int balance = cash, remaining = price;
    Tween::Int(cash, 0, 2.0f, [&](int v) { balance = v; }).SetEase(Ease::Linear);
    Tween::Int(price, price - cash, 2.0f, [&](int v) { remaining = v; }).SetEase(Ease::Linear);
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        // Both amounts cover 777, but each is rounded on its own. Half way the balance is 388.5
        // and the price 611.5, and depending on how each rounds, the two paid sums can differ by
        // 1.
        EXPECT_LE(std::abs((cash - balance) - (price - remaining)), 1) << "frame " << frame;
    }
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(remaining, price - cash);
}

TEST_F(TweenTest, AnAuthoredCurveEasesTheValue) {
    float value = 0;
    // Each key is time, value, slope in and slope out. At half time the curve is at 0.1, so a
    // tween from 0 to 10 shows 1 after 30 frames.
    AnimationCurve slowThenFast({{0, 0, 0, 0}, {0.5f, 0.1f, 0.4f, 0.4f}, {1, 1, 3, 3}});
    Tween::Float(0, 10, 1.0f, [&](float v) { value = v; }).SetEase(slowThenFast);
    Frames(30);
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(value, 10.0f);
}

// ---------------------------------------------------------------- jumps, flips and punches

TEST_F(TweenTest, JumpArcPeaksAtItsPowerAboveTheStraightLine) {
    Transform* box = MakeTransform();
    box->SetPosition({0, 1, 0});
    Tween::Jump(box, {6, 3, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    ExpectNear(box->position(), {3, 2 + 2, 0});  // midpoint of the line (3, 2, 0) plus the power
    Frames(30);
    EXPECT_EQ(box->position(), (Vector3{6, 3, 0}));

    // Two hops: tops at a quarter and three quarters, touching the line half way.
    Transform* hopper = MakeTransform("Hopper");
    // Each hop takes 30 of the 60 frames, which puts the tops at frames 15 and 45 and the landing
    // between them at frame 30.
    Tween::LocalJump(hopper, {4, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    ExpectNear(hopper->localPosition(), {1, 1, 0});
    Frames(15);
    ExpectNear(hopper->localPosition(), {2, 0, 0});
    Frames(15);
    ExpectNear(hopper->localPosition(), {3, 1, 0});
}

TEST_F(TweenTest, RelativeFlipTurnsAllTheWayRoundAndEndsWhereItBegan) {
    Transform* item = MakeTransform();
    Tween::Rotate(item, {360, 0, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Frames(30);
    // This is the check that proves the turn, since the end is indistinguishable from never having
    // moved.
    EXPECT_NEAR(Quaternion::Angle(item->rotation(), Quaternion::Euler(180, 0, 0)), 0.0f, 0.1f);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(item->rotation(), Quaternion::identity()), 0.0f, 0.1f);

    // The same end as an absolute rotation is no turn at all.
    Transform* still = MakeTransform("Still");
    Tween::Rotate(still, {360, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(still->rotation(), Quaternion::identity()), 0.0f, 0.1f);
}

TEST_F(TweenTest, AbsoluteRotationTakesTheShortWayRound) {
    Transform* item = MakeTransform();
    item->SetEulerAngles({0, 350, 0});
    // From 350 to 10 degrees is 20 through zero, so half way is the identity. The long way round
    // would be at 180 there.
    Tween::Rotate(item, Quaternion::Euler(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(item->rotation(), Quaternion::identity()), 0.0f, 0.1f);
}

TEST_F(TweenTest, PunchSwingsOutByThePunchAndSettlesBack) {
    struct Case {
        float elasticity;
        float lowestAllowed;
    };
    // With full elasticity the scale may dip below 1, but not under 0.5; with none it must stay at
    // or above 1, apart from rounding.
    for (Case c : {Case{1.0f, 0.5f}, Case{0.0f, 1.0f - 1e-4f}}) {
        Transform* bin = MakeTransform();
        Tween::PunchScale(bin, {0.2f, 0.2f, 0.2f}, 0.5f, 10, c.elasticity).SetEase(Ease::Linear);
        float highest = 1, lowest = 1;
        for (int i = 0; i < 30; ++i) {
            Frame();
            highest = std::max(highest, bin->localScale().x);
            lowest = std::min(lowest, bin->localScale().x);
        }
        EXPECT_NEAR(highest, 1.2f, 0.01f) << c.elasticity;
        EXPECT_GE(lowest, c.lowestAllowed) << c.elasticity;
        if (c.elasticity > 0) {
            EXPECT_LT(lowest, 0.9f);  // it swings to the other side too
        }
        // The punch returns to the exact scale it started from, so repeated punches cannot make an
        // object drift in size.
        EXPECT_EQ(bin->localScale(), Vector3::one());
    }
}

// ---------------------------------------------------------------- loops and callbacks

TEST_F(TweenTest, CallbacksRunInOrderOncePerStepAndLoop) {
    std::vector<std::string> log;
    float value = 0;
    Tween::Float(0, 1, 2 * kFrame, [&](float v) { value = v; })
        .SetLoops(2)
        .SetDelay(kFrame)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); });
    // One frame of delay plus two loops of two frames is five; the sixth shows that nothing fires
    // after completion.
    Frames(6);
    // The delay takes the whole first frame, so the start frame shows the start value.
    const std::vector<std::string> expected = {"start",  "update", "update", "update", "step",
                                               "update", "update", "step",   "complete"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndCountEachLoop) {
    struct Case {
        LoopType type;
        float afterOneAndAHalf;  // value 1.5 loops in
        float atEnd;
    };
    // At 1.5 loops both types read 5, one on the way up and the other on the way back. The end
    // tells them apart: an even number of yoyo loops finishes at the start value.
    for (Case c : {Case{LoopType::Restart, 5, 10}, Case{LoopType::Yoyo, 5, 0}}) {
        float value = 0;
        int steps = 0, completes = 0;
        Tween::Float(0, 10, 0.5f, [&](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(4, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Frames(45);
        EXPECT_NEAR(value, c.afterOneAndAHalf, 1e-3f);
        EXPECT_EQ(steps, 1);
        // 45 + 75 = 120 frames, which is four loops of 30.
        Frames(75);
        EXPECT_EQ(value, c.atEnd);
        EXPECT_EQ(steps, 4);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsKeepTheirRhythmUntilKilled) {
    int steps = 0;
    bool completed = false;
    Tween pull = Tween::Float(0, 1, 0.11f, nullptr)  // 6.6 frames a loop
                     .SetLoops(-1)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { completed = true; });
    Seconds(10);
    // 10 s / 0.11 s is 90.9, so 90 whole loops. Starting every loop afresh on a frame would take 7
    // frames each and give only 85 in 600 frames.
    EXPECT_EQ(steps, 90);  // leftover time carries into the next loop: no drift
    EXPECT_TRUE(pull.IsPlaying());
    pull.Kill();
    Frames(30);
    EXPECT_EQ(steps, 90);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ZeroLengthTweensCompleteOnTheirFirstStep) {
    Transform* label = MakeTransform();
    label->SetLocalScale(Vector3::zero());
    int completes = 0, steps = 0;
    Tween::Scale(label, 1.0f, 0).SetEase(Ease::OutBack).OnComplete([&] { ++completes; });
    // All three loops end within the one step, unlike the endless tween below, which needs a
    // limit.
    Tween::Float(0, 1, 0, nullptr).SetLoops(3).OnStepComplete([&] { ++steps; });
    int endlessSteps = 0;
    // One frame holds over 16 million loops of this length, so running every loop that fits would
    // stall the step. The count of 4 is one for the first frame and one for each of the three
    // after it.
    Tween endless = Tween::Float(0, 1, 1e-9f, nullptr).SetLoops(-1).OnStepComplete([&] { ++endlessSteps; });
    // Even a zero-length tween writes nothing when it is made; its value arrives with the next
    // step.
    EXPECT_EQ(label->localScale(), Vector3::zero());
    Frame();
    EXPECT_EQ(label->localScale(), Vector3::one());
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(steps, 3);
    Frames(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(endlessSteps, 4);  // an endless zero-length tween ends one loop per step
    endless.Kill();
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// ---------------------------------------------------------------- killing and handles

TEST_F(TweenTest, KillingByHandleTargetOrIdSkipsCompletion) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas below capture nothing; the tween
        // and its object are passed in.
        void (*kill)(Tween, GameObject*);
    };
    const Case cases[] = {
        {"handle", [](Tween t, GameObject*) { t.Kill(); }},
        {"transform", [](Tween, GameObject* o) { EXPECT_EQ(Tween::KillTweensOf(o->transform()), 1); }},
        {"scene object", [](Tween, GameObject* o) { EXPECT_EQ(Tween::KillTweensOf(o), 1); }},
        {"string id", [](Tween, GameObject*) { EXPECT_EQ(Tween::KillById("dropRot"), 1); }},
        {"int id", [](Tween, GameObject*) { EXPECT_EQ(Tween::KillById(7), 1); }},
        {"all", [](Tween, GameObject*) { EXPECT_EQ(Tween::KillAll(), 1); }},
    };
    for (const Case& c : cases) {
        GameObject* note = GameObject::Create("Note");
        bool completed = false;
        // The string id and the int id are kept side by side; the second SetId does not replace
        // the first, so either can kill the tween.
        Tween t = Tween::Move(note->transform(), {5, 0, 0}, 0.5f).SetId("dropRot").SetId(7).OnComplete([&] {
            completed = true;
        });
        Frames(10);
        float x = note->transform()->position().x;
        c.kill(t, note);
        EXPECT_FALSE(t.IsActive()) << c.how;
        EXPECT_FALSE(Tween::IsTweening(note)) << c.how;
        // 60 frames are twice the tween's length, so one that had survived would have moved on and
        // completed.
        Frames(60);
        EXPECT_FALSE(completed) << c.how;
        EXPECT_EQ(note->transform()->position().x, x) << c.how;
    }
}

TEST_F(TweenTest, KillWithCompleteAndCompleteJumpToTheEnd) {
    Transform* box = MakeTransform();
    std::vector<std::string> log;
    Tween t = Tween::Move(box, {5, 0, 0}, 1.0f)
                  .SetDelay(1)
                  .OnStart([&] { log.push_back("start"); })
                  .OnComplete([&] { log.push_back("complete"); });
    Frames(3);
    t.Kill(true);
    EXPECT_EQ(box->position(), (Vector3{5, 0, 0}));
    // The tween was still in its delay, so its start never fired, and completing by force does not
    // make up for it.
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
    EXPECT_FALSE(t.IsActive());

    Transform* other = MakeTransform("Other");
    int completes = 0;
    Tween::Scale(other, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    // No frame has run since this tween was made, so completing it has to read the start and apply
    // the end right here.
    EXPECT_EQ(Tween::KillTweensOf(other->gameObject(), true), 1);
    EXPECT_EQ(other->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, KillOnlyTouchesMatchingTweens) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    Tween::Move(a, {1, 0, 0}, 1).SetId("gateUnlock");
    Tween::Scale(a, 2.0f, 1);
    Tween::Move(b, {1, 0, 0}, 1).SetId("other");
    float value = 0;
    Tween::Float(0, 1, 1, [&](float v) { value = v; }).SetTarget(a->gameObject());
    EXPECT_EQ(Tween::KillById("gateUnlock"), 1);
    // Two of the running tweens have no id, and an empty string must not match them.
    EXPECT_EQ(Tween::KillById(""), 0);
    EXPECT_EQ(Tween::KillTweensOf(a), 1);  // the scale; the value tween names the object, not its transform
    EXPECT_TRUE(Tween::IsTweening(a->gameObject()));
    EXPECT_EQ(Tween::KillTweensOf(a->gameObject()), 1);
    EXPECT_EQ(Tween::KillTweensOf(nullptr), 0);
    EXPECT_FALSE(Tween::IsTweening(a->gameObject()));
    EXPECT_EQ(Tween::ActiveCount(), 1);
    Frames(60);
    EXPECT_EQ(b->position().x, 1.0f);
    // It was killed before its first step, so its setter never ran.
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    GameObject* bundle = GameObject::Create("Bundle");
    int calls = 0;
    Tween move = Tween::Move(bundle->transform(), {5, 0, 0}, 1.0f)
                     .OnUpdate([&] { ++calls; })
                     .OnComplete([&] { ++calls; });
    float fill = 0;
    // The last argument ties a plain value tween to a transform, so it ends when that object is
    // destroyed although it never writes to it.
    Tween bar = Tween::To([&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 1.0f, bundle->transform())
                    .OnComplete([&] { ++calls; });
    Frames(5);
    EXPECT_EQ(calls, 5);
    Destroy(bundle);
    Frame();  // destroyed at the end of this frame
    // The object lives to the end of the frame in which it is destroyed, so the tween still
    // updates in that frame. Counting starts again after it.
    calls = 0;
    float fillAtDeath = fill;
    Frames(90);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(fill, fillAtDeath);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(bar.IsActive());
    move.Kill(true);  // harmless on a dead tween
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, AnObjectInADestroyedOnesSlotDoesNotInheritItsTweens) {
    GameObject* old = GameObject::Create("Old");
    // Read the index now, as the object is gone by the time it is compared.
    const uint32_t slot = old->id().index;
    Tween::Move(old->transform(), {5, 0, 0}, 1.0f);
    Tween::Scale(old->transform(), 2.0f, 1.0f);
    Frame();
    Destroy(old);
    Frame();  // destroyed after this frame's step: the records wait for the next one
    GameObject* fresh = GameObject::Create("Fresh");
    ASSERT_EQ(fresh->id().index, slot) << "the case needs the object table to reuse the slot";
    Tween::Move(fresh->transform(), {1, 0, 0}, 1.0f);
    // Three records carry this slot index at this point, two of them left from the old object.
    // Only the new tween may count, so matching has to look beyond the index.
    EXPECT_EQ(Tween::KillTweensOf(fresh), 1);
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// A loading bar whose completion loads the next scene at once: the objects go in the middle of
// the step, and the tweens still queued on them end without touching them.
TEST_F(TweenTest, ASceneUnloadedFromACallbackEndsTheRestOfTheStepSafely) {
    int completions = 0;
    Tween::Float(0, 1, 0.1f, nullptr).OnComplete([&] {
        ++completions;
        // This runs inside the tween step at about frame 6, while the five moves made below are
        // still waiting their turn.
        Engine::Get().UnloadSceneObjects();
    });
    std::vector<Tween> later;
    for (int i = 0; i < 5; ++i) {
        GameObject* item = GameObject::Create("Item");
        later.push_back(Tween::Move(item->transform(), {1, 0, 0}, 1.0f).OnUpdate([item] {
            // The limit lies just past the last value a live item can show: out-quad gives 0.19 at
            // frame 6 of 60 and about 0.22 at frame 7.
            if (item->transform()->position().x > 0.2f) ADD_FAILURE() << "stepped after its object went";
        }));
    }
    Frames(30);
    EXPECT_EQ(completions, 1);
    for (Tween t : later) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DeactivatingTheTargetDoesNotPauseItsTweens) {
    GameObject* zone = GameObject::Create("Zone");
    Tween::Scale(zone->transform(), 2.0f, 0.5f);
    // Tweens are stepped by the tween system, not by the object they move, so switching the object
    // off does not hold them up.
    zone->SetActive(false);
    Frames(30);
    EXPECT_EQ(zone->transform()->localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TweenTest, OldHandlesNeverReachTheTweenThatReusedTheirRecord) {
    Transform* box = MakeTransform();
    Tween first = Tween::Move(box, {1, 0, 0}, 0);
    Frames(2);  // completes, and the next step recycles its record
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::Move(box, {9, 0, 0}, 1.0f);
    first.Kill();
    first.Complete();
    // Had these calls reached the second tween, the 5 s delay would keep the box from arriving
    // within 60 frames and the callback would report a failure.
    first.SetDelay(5).OnComplete([] { ADD_FAILURE() << "a stale handle set a callback"; });
    EXPECT_TRUE(second.IsActive());
    Frames(60);
    EXPECT_EQ(box->position().x, 9.0f);
    // A default handle refers to no tween; asking about it or killing it has to do nothing.
    EXPECT_FALSE(Tween().IsActive());
    Tween().Kill();
}

TEST_F(TweenTest, ARecordReusedByAnotherKindStartsCleanAndLetsTheOldSetterGo) {
    auto token = std::make_shared<int>(0);
    float seen = -1;
    // The setter holds a copy of the token, so the use count tells whether the setter is still
    // stored. It drops back to 1 once the record is recycled.
    Tween::Float(2, 4, 0, [token, &seen](float v) { seen = v; });
    Frames(2);  // completes, and the next step recycles its record
    EXPECT_EQ(seen, 4.0f);
    EXPECT_EQ(token.use_count(), 1) << "the finished tween's setter was let go";

    // Low records are reused first: each of these takes the one before's record.
    Transform* box = MakeTransform();
    Vector3 value;
    // The record last held a float tween and now takes a vector one, then a transform and an int
    // one. Anything left from the kind before would show up as a wrong value.
    Tween::To([] { return Vector3{1, 1, 1}; }, [&](Vector3 v) { value = v; }, {3, 3, 3}, 0);
    Frames(2);
    EXPECT_EQ(value, (Vector3{3, 3, 3}));
    Tween::Move(box, {5, 0, 0}, 0);
    Frames(2);
    EXPECT_EQ(box->position(), (Vector3{5, 0, 0}));
    Tween::Int(7, 9, 0, [&](int v) { seen = static_cast<float>(v); });
    Frame();
    EXPECT_EQ(seen, 9.0f);
}

TEST_F(TweenTest, ASetterThatKillsTweensStopsThemWithinTheSameStep) {
    // A float tween's setter kills its own tween and the next one: neither writes again.
    int firstWrites = 0, secondWrites = 0;
    // Declared before the first tween so that its setter can refer to it; it is assigned before
    // any frame runs.
    Tween second;
    Tween first = Tween::Float(0, 1, 1.0f, [&](float) {
        if (++firstWrites == 3) {
            first.Kill();
            second.Kill();
        }
    });
    second = Tween::Float(0, 1, 1.0f, [&](float) { ++secondWrites; });
    Frames(10);
    EXPECT_EQ(firstWrites, 3);
    // The second tween steps after the first, so the kill in frame 3 stops it before its third
    // write.
    EXPECT_EQ(secondWrites, 2);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, PauseRestartAndAutoKill) {
    float value = 0;
    int starts = 0;
    Tween t = Tween::Float(0, 10, 0.5f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnStart([&] { ++starts; });
    Frames(15);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // Play goes on from where Pause stopped, so the 15 frames left take the value from 5 to 10.
    t.Play();
    Frames(15);
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsActive());  // kept: auto-kill is off
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    EXPECT_EQ(value, 0.0f);  // back to the start at once
    Frames(15);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    // Restart counts as a new start, so OnStart fires a second time.
    EXPECT_EQ(starts, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

// ---------------------------------------------------------------- time

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
    float real = 0, game = 0;
    Tween::Float(0, 1, 0.5f, [&](float v) { real = v; }).SetIgnoreTimeScale();
    Tween::Float(0, 1, 0.5f, [&](float v) { game = v; });
    // A scale of 0 stops game time, and the second tween with it; the first goes on by real frame
    // time and finishes its 30 frames.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(game, 0.0f);
    Time::SetTimeScale(2);
    // At double speed 15 frames are worth 0.5 s, the full length of the tween that was held.
    Frames(15);
    EXPECT_EQ(game, 1.0f);
}

// ---------------------------------------------------------------- callbacks changing tweens

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringTheStep) {
    // The zone pattern: an update that finds the player gone kills both transfer tweens.
    bool inside = true;
    int cashUpdates = 0;
    // Both handles exist before either tween so that the update below can capture them by
    // reference; price is filled in before the first frame.
    Tween cash, price;
    cash = Tween::Int(100, 0, 1.0f, [](int) {}).OnUpdate([&] {
        ++cashUpdates;
        if (!inside) {
            cash.Kill();
            price.Kill();
        }
    });
    price = Tween::Int(100, 0, 1.0f, [](int) {}).OnComplete([] { ADD_FAILURE() << "price completed"; });
    Frames(5);
    inside = false;
    // Together with the 5 frames before, this passes the 60 frames at which price would complete
    // if it had not been killed.
    Frames(60);
    // Five updates while inside, plus the one that notices the change and kills its own tween.
    EXPECT_EQ(cashUpdates, 6);
    EXPECT_FALSE(cash.IsActive());
    EXPECT_FALSE(price.IsActive());

    // A chain of zero-length tweens, each started by the last one's completion, advances one link
    // per frame rather than running away inside a single step.
    Transform* label = MakeTransform();
    int links = 0;
    // A std::function has a name the lambda can capture, so each completion can hand the same
    // callback to the next tween. It must outlive the chain, since it is held by reference.
    std::function<void()> next = [&] {
        if (++links < 4) Tween::Scale(label, static_cast<float>(links), 0).OnComplete(next);
    };
    Tween::Scale(label, 0.0f, 0).OnComplete(next);
    Frame();
    EXPECT_EQ(links, 1);
    Frames(5);
    EXPECT_EQ(links, 4);
    // Completions 1 to 3 each start a tween to their own number, and the fourth starts none, so
    // the last scale is 3.
    EXPECT_EQ(label->localScale(), (Vector3{3, 3, 3}));
}

TEST_F(TweenTest, ACallbackMayRestartOrReplaceItsOwnTween) {
    int completes = 0;
    Tween t;
    // With auto-kill off the handle still works inside and after the completion callback. The
    // first two completions restart the tween and the third lets it rest.
    t = Tween::Float(0, 1, 2 * kFrame, nullptr).SetAutoKill(false).OnComplete([&] {
        if (++completes < 3) t.Restart();
    });
    Frames(10);
    EXPECT_EQ(completes, 3);

    int first = 0, second = 0;
    Tween u;
    u = Tween::Float(0, 1, 1.0f, nullptr).OnUpdate([&] {
        ++first;
        // The callback replaces itself while it is running. The new one takes over from the next
        // frame, so three frames give one call to the old and two to the new.
        u.OnUpdate([&] { ++second; });
    });
    Frames(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, EngineResetDropsEveryTween) {
    bool called = false;
    Tween t = Tween::Float(0, 1, 1, nullptr).OnComplete([&] { called = true; });
    Engine::Get().Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // 90 frames are past the tween's 60, so a completion that survived the reset would have been
    // seen.
    Frames(90);
    EXPECT_FALSE(called);
    // Still registered after the reset.
    float value = 0;
    // The tween system has to keep receiving frames after a reset; these 6 frames are exactly the
    // 0.1 s of the tween.
    Tween::Float(0, 1, 0.1f, [&](float v) { value = v; });
    Frames(6);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, CapacityHintsAreClampedAndBadInputIsRefused) {
    Tween::SetTweensCapacity(1000000, 100000);
    // The hint asks for over a million records, and the pool stays near its reserve limit. The
    // lower bound below shows that the hint is cut down, not ignored.
    EXPECT_LE(TweenSystem::Get().PoolSize(), TweenSystem::kMaxReserve + 512);
    EXPECT_GE(TweenSystem::Get().PoolSize(), 6000u);

    // A missing target gives back an inactive handle, so chained setters and later calls on it do
    // nothing.
    EXPECT_FALSE(Tween::Move(nullptr, {}, 1).IsActive());
    // To refuses an empty setter, while Float accepts one and then serves as a plain timer, as the
    // loop tests use it.
    EXPECT_FALSE(Tween::To([] { return 1.0f; }, nullptr, 2.0f, 1).IsActive());
    float value = 0;
    Tween::Float(0, 1, -3, [&](float v) { value = v; });  // a negative duration is zero-length
    Frame();
    EXPECT_EQ(value, 1.0f);
}

}  // namespace
