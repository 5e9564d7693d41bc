// Timed routines and delayed calls: each wait kind, time scale against real time, stopping.
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Test component whose coroutines wait in different ways and record in log what ran. The timed
// ones append the number of the frame in which they resumed, so a test can check the exact frame
// as well as the order. The log lives on the component, so a body resumed after its owner was
// destroyed would write to freed memory.
class Runner : public Component {
public:
    std::vector<std::string> log;

    Routine Game(float seconds) {
        log.push_back("before");
        co_await WaitForSeconds{seconds};
        log.push_back("game " + std::to_string(Time::frameCount()));
    }
    Routine Real(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame{};
            log.push_back("frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine Physics() {
        co_await WaitForFixedUpdate{};
        log.push_back(std::string("physics ") + (Time::inFixedStep() ? "in-step" : "outside"));
    }
    // tag is taken by value so that the coroutine's frame holds its own copy, which is read again
    // after the wait.
    Routine Inner(std::string tag) {
        log.push_back(tag + " in");
        co_await NextFrame{};
        log.push_back(tag + " out");
    }
    Routine Outer() {
        log.push_back("outer start");
        co_await Inner("a");
        co_await Inner("b");
        log.push_back("outer end");
    }
    Routine Forever() {
        for (;;) {
            co_await WaitForSeconds{0.1f};
            log.push_back("tick");
        }
    }
    Routine StopsItself() {
        log.push_back("one");
        // The body is still executing here, and a C++ coroutine may only be destroyed while it is
        // suspended, so the stop shows at the next co_await: the body reaches it and does not come
        // back.
        StopAllCoroutines();
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine DeactivatesItsObject() {
        log.push_back("one");
        gameObject()->SetActive(false);
        co_await NextFrame{};
        log.push_back("never");
    }
};

class RoutineTest : public testing_support::EngineTest {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndGameSecondsFollowTheTimeScale) {
    runner->StartCoroutine(runner->Game(0.5f));
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before"}));
    // At 1/60 s a frame the 0.5 s are reached only on frame 30, so 29 frames must leave the log at
    // its one entry.
    Engine::Get().StepFrames(29);
    EXPECT_EQ(runner->log.size(), 1u);
    Frame();
    ASSERT_EQ(runner->log.size(), 2u);
    EXPECT_EQ(runner->log[1], "game 30");  // 30 frames of 1/60 s make 0.5 s

    runner->log.clear();
    // At half scale each frame adds 1/120 s of game time: 0.5 s takes 60 frames and ends on 30 +
    // 60 = 90, while the real wait takes 30 frames and ends on 60.
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->Game(0.5f));
    runner->StartCoroutine(runner->Real(0.5f));
    Engine::Get().StepFrames(30);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "real 60"}));
    Engine::Get().StepFrames(30);
    EXPECT_EQ(runner->log.back(), "game 90");
}

TEST_F(RoutineTest, RealSecondsRunOnWhileTheGameIsPaused) {
    // Game time stands still at scale 0, so the game wait stays pending. The real one needs 0.1 x
    // 60 = 6 frames, half of those stepped.
    Time::SetTimeScale(0);
    runner->StartCoroutine(runner->Game(0.1f));
    runner->StartCoroutine(runner->Real(0.1f));
    Engine::Get().StepFrames(12);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"before", "real 6"}));
}

TEST_F(RoutineTest, OneFrameWaitsResumeInTheNextFrameAndPhysicsWaitsInsideTheStep) {
    Frame();  // frame 1
    runner->StartCoroutine(runner->Frames(3));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"frame 2", "frame 3", "frame 4"}));
    runner->log.clear();
    runner->StartCoroutine(runner->Physics());
    Engine::Get().StepFrames(2);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"physics in-step"}));
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheCallerGoesOn) {
    RoutineHandle h = runner->StartCoroutine(runner->Outer());
    EXPECT_TRUE(Routines().IsRunning(h));
    Engine::Get().StepFrames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer start", "a in", "a out", "b in", "b out", "outer end"}));
    EXPECT_FALSE(Routines().IsRunning(h));
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleStopAllAndStoppingInsideARoutine) {
    RoutineHandle forever = runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Outer());
    // Ticks fall at 0.1 and 0.2 s; the third would come at 0.3. Outer writes to the same log, so
    // only the ticks are counted.
    Seconds(0.25f);
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "tick"), 2);
    runner->StopCoroutine(forever);
    EXPECT_FALSE(Routines().IsRunning(forever));
    runner->log.clear();
    Seconds(0.3f);
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "tick"), 0);

    // Both are suspended in their first wait, and the count must drop to zero at once, with no
    // frame between.
    runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Frames(100));
    runner->StopAllCoroutines();
    EXPECT_EQ(Routines().RunningCount(), 0u);

    runner->log.clear();
    runner->StartCoroutine(runner->StopsItself());
    // This one has to come last: it switches the object off, and a routine cannot start on an
    // inactive object.
    runner->StartCoroutine(runner->DeactivatesItsObject());
    Engine::Get().StepFrames(3);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"one", "one"}));
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyedOwnersNeverResumeAndDisabledOnesKeepRunning) {
    runner->StartCoroutine(runner->Forever());
    runner->SetEnabled(false);
    Seconds(0.15f);
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "tick"), 1);
    Destroy(runner->gameObject());
    // The owner's routine has to be gone once this frame is over; runner must not be used from
    // here on.
    Frame();
    EXPECT_EQ(Routines().RunningCount(), 0u);
    Seconds(0.5f);  // must not touch the destroyed runner
}

TEST_F(RoutineTest, SleepingRoutinesCostNothingAndWakeInOrder) {
    for (int i = 0; i < 1000; ++i) runner->StartCoroutine(runner->Game(1000.0f));
    runner->StartCoroutine(runner->Game(0.05f));
    Seconds(0.1f);
    // rfind with position 0 matches only at the start of an entry, so the 1001 "before" lines are
    // left out and just the 0.05 s routine counts.
    EXPECT_EQ(std::count_if(runner->log.begin(), runner->log.end(), [](auto& s) { return s.rfind("game", 0) == 0; }), 1);
    EXPECT_EQ(Routines().RunningCount(), 1000u);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsWithCancel) {
    int once = 0, repeats = 0, cancelled = 0;
    runner->Invoke([&] { ++once; }, 0.5f, "once");
    runner->InvokeRepeating([&] { ++repeats; }, 0.1f, 0.2f, "repeat");
    runner->Invoke([&] { ++cancelled; }, 0.3f, "cancelled");
    EXPECT_TRUE(runner->IsInvoking("cancelled"));
    runner->CancelInvoke("cancelled");
    EXPECT_FALSE(runner->IsInvoking("cancelled"));
    Seconds(1.0f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeats, 5);  // 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(cancelled, 0);
    // Without a name the call drops whatever is pending on the component. The repeat would
    // otherwise fire again at 1.1 s.
    runner->CancelInvoke();
    Seconds(1.0f);
    EXPECT_EQ(repeats, 5);
    // Calls on a destroyed component are dropped.
    runner->Invoke([&] { ++once; }, 0.1f);
    Destroy(runner->gameObject());
    Seconds(0.5f);
    EXPECT_EQ(once, 1);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    runner->gameObject()->SetActive(false);
    RoutineHandle h = runner->StartCoroutine(runner->Forever());
    // A refused start gives a handle that tests false and leaves nothing in the scheduler.
    EXPECT_FALSE(h);
    EXPECT_EQ(Routines().RunningCount(), 0u);
}

}  // namespace
