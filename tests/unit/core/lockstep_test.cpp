// Lockstep: work a worker thread announced lands in the frame after the announcement however long
// the thread takes, up to the wall-clock limit; without lockstep it lands whenever it comes.
#include <chrono>
#include <thread>

#include "support/engine_fixture.h"
#include "platform/core/events.h"

using engine::MainThreadQueue;

namespace {

class LockstepTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        MainThreadQueue::SetLockstep(0);
        EngineTest::TearDown();
    }
};

// Starts a thread that posts `landed = frame` after `delay`, announced when `announce` is set.
std::thread SlowWork(std::chrono::milliseconds delay, int& landed, const int& frame) {
    MainThreadQueue::Ticket ticket = MainThreadQueue::Expect();
    return std::thread([=, &landed, &frame] {
        std::this_thread::sleep_for(delay);
        MainThreadQueue::Post([&landed, &frame] { landed = frame; }, ticket);
    });
}

TEST_F(LockstepTest, AnnouncedWorkLandsInTheNextFrameHoweverSlowTheThread) {
    MainThreadQueue::SetLockstep(5);
    int frame = 0, landed = -1;
    std::thread worker = SlowWork(std::chrono::milliseconds(100), landed, frame);
    frame = 1;
    Frame();
    worker.join();
    EXPECT_EQ(landed, 1);
}

TEST_F(LockstepTest, WorkMissingAtTheLimitLandsWhenItComes) {
    MainThreadQueue::SetLockstep(0.05);
    int frame = 0, landed = -1;
    std::thread worker = SlowWork(std::chrono::milliseconds(300), landed, frame);
    frame = 1;
    Frame();  // gives up after 50 ms
    EXPECT_EQ(landed, -1);
    worker.join();
    frame = 2;
    Frame();
    EXPECT_EQ(landed, 2);
}

TEST_F(LockstepTest, ForgottenWorkIsNotWaitedFor) {
    MainThreadQueue::SetLockstep(5);
    MainThreadQueue::Ticket ticket = MainThreadQueue::Expect();
    ASSERT_NE(ticket, 0u);
    MainThreadQueue::Forget(ticket);
    auto start = std::chrono::steady_clock::now();
    Frame();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(LockstepTest, WithoutLockstepNothingIsAnnounced) { EXPECT_EQ(MainThreadQueue::Expect(), 0u); }

}  // namespace
