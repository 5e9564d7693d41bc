// Maths, number formats, the random generator and events: the small helpers every Part leans on.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/core/events.h"
#include "platform/core/format.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

// Compares axis by axis with an absolute tolerance. The checks are non-fatal, so a failure on one
// axis still lets the others report.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, EulerAnglesFollowTheEngineConventionAndRoundTrip) {
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns forward down; roll 90 turns right to up.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // 350 and 270 test the wrap at a full turn, and 80 comes close to the gimbal lock. The loop
    // compares rotations, not triples, because different angles can describe the same rotation.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 190, 300}, {0, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_NEAR(Quaternion::Angle(q, back), 0.0f, 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // A negative angle reads back as its positive equivalent: -90 + 360 = 270.
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0}, 1e-3f);
    // Straight down: the yaw survives the gimbal lock.
    Quaternion down = Quaternion::Euler(90, 30, 0);
    // At pitch 90 yaw and roll turn about the same axis, so the 30 may come back split differently
    // between them; the rotation is what has to match.
    EXPECT_NEAR(Quaternion::Angle(down, Quaternion::Euler(down.eulerAngles())), 0.0f, 0.05f);
}

TEST(MathTest, LookRotationSlerpAndSignedAngle) {
    // The direction has length 1.41, so LookRotation must cope with one that is not normalised.
    // Being level, it leaves up where it is.
    Quaternion look = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(look * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(look * Vector3::up(), Vector3::up());
    Quaternion half = Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    // The sign follows the yaw: +Z to +X about up is positive, like Euler(0, 90, 0).
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 0}), 0.0f, 1e-6f);  // no NaN for a zero vector
}

TEST(MathTest, WorldTransformsFollowTheParentChain) {
    // This is a plain TEST without the engine fixture, so it resets the engine itself, before and
    // after, to keep its objects apart from those of other tests.
    Engine::Get().Reset();
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C", parent->transform());
    child->transform()->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
    // parent to (12, 0, 0).
    ExpectNear(child->transform()->position(), {12, 0, 0});
    child->transform()->SetPosition({10, 4, 0});
    // The way back: 4 above the parent divided by its scale 2 is 2, and the yaw leaves the
    // vertical axis alone.
    ExpectNear(child->transform()->localPosition(), {0, 2, 0});
    // Re-parenting keeps the world pose.
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), {10, 4, 0});
    ExpectNear(child->transform()->localScale(), {2, 2, 2});
    Engine::Get().Reset();
}

TEST(FormatTest, CashAndClockTexts) {
    struct Case {
        double value;
        const char* n0;
        const char* f0;
    } cases[] = {
        {0, "0", "0"},           {999, "999", "999"},         {1000, "1,000", "1000"},
        {1234567, "1,234,567", "1234567"}, {-4500, "-4,500", "-4500"}, {12.5, "13", "13"},
        {2147483647.0, "2,147,483,647", "2147483647"}, {-0.4, "0", "0"},  {99.5, "100", "100"},
    };
    // 12.5 must give 13, where rounding half to even would give 12, and -0.4 gives 0 without a
    // minus sign.
    for (const Case& c : cases) {
        EXPECT_EQ(Format::N0(c.value), c.n0) << c.value;
        EXPECT_EQ(Format::F0(c.value), c.f0) << c.value;
    }
    EXPECT_EQ(Format::TwoDigits(7), "07");
    EXPECT_EQ(Format::TwoDigits(0), "00");
    EXPECT_EQ(Format::TwoDigits(123), "123");
}

TEST(RandomTest, RangesAndSeeds) {
    Random::InitState(42);
    int first = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), first);

    bool sawMin = false, sawMaxFloat = false;
    // The chance that 20000 draws all miss f > 0.999 is about 0.999^20000, some 2 in a billion,
    // and the fixed seed keeps the run repeatable.
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);  // the maximum is excluded
        sawMin |= v == 2;
        float f = Random::Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawMaxFloat |= f > 0.999f;
        ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMaxFloat);
    // An empty or reversed range gives back the first argument.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 1), 5);
}

TEST(EventTest, SubscribingAndUnsubscribingDuringADispatch) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the first handler, which captures it by reference and reads it only during a
    // dispatch, when the real token has been stored.
    Event<int>::Token second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);                                     // removed before it runs
        event.Subscribe([&](int) { calls.push_back("late"); });       // runs from the next dispatch
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    event.Invoke(2);
    // In the second dispatch the token is already gone, and unsubscribing it again does nothing.
    // The handler adds another late subscriber, which waits for a third dispatch, so just one
    // "late" is seen.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));
}

class MainThreadTest : public testing_support::EngineTest {};

TEST_F(MainThreadTest, WorkPostedFromOtherThreadsRunsAtTheStartOfTheNextFrameInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) MainThreadQueue::Post([&order, i] { order.push_back(i); });
    });
    // After the join only this thread touches order, and it must still be empty: posting alone
    // runs nothing.
    worker.join();
    EXPECT_TRUE(order.empty());
    Frame();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(MainThreadTest, TheWallClockCanBeSetAndRunsOnWithRealTime) {
    WallClock::TimePoint t;
    ASSERT_TRUE(WallClock::Parse("2026-12-24T23:59:30", t));
    EXPECT_FALSE(WallClock::Parse("2026-13-01T00:00:00", t));
    EXPECT_FALSE(WallClock::Parse("yesterday", t));
    // Past 2262 the nanosecond count would overflow: such years are refused, the last one kept reads back.
    for (const char* outOfRange :
         {"2263-01-01T00:00:00", "9999-12-31T23:59:59", "1969-12-31T23:59:59", "0000-01-01T00:00:00"})
        EXPECT_FALSE(WallClock::Parse(outOfRange, t)) << outOfRange;
    ASSERT_TRUE(WallClock::Parse("2261-12-31T23:59:59", t));
    EXPECT_EQ(WallClock::ToIso(t), "2261-12-31T23:59:59");
    ASSERT_TRUE(WallClock::Parse("2026-12-24T23:59:30", t));
    WallClock::Set(t);
    Seconds(60);
    // 23:59:30 plus 60 s passes midnight, so the date must carry to the 25th.
    EXPECT_EQ(WallClock::ToIso(WallClock::Now()), "2026-12-25T00:00:30");
    // The clock that was set is shared state and would otherwise reach later tests.
    WallClock::UseSystemClock();
}

}  // namespace
