// The pilot's stick: it turns a way on the ground into the axes the game's camera-relative
// movement turns back into that way, walks round walls on the navigation grid, and steps aside,
// then gives up, when the farmer makes no headway.
#include "app/autoplay/pilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/player/joystick_controls.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "support/engine_fixture.h"

namespace {

using autoplay::Pilot;
using engine::Vector2;
using engine::Vector3;

TEST(PilotStick, MovesTheFarmerTheWayAskedWhateverTheViewsHeading) {
    const float yaws[] = {0, 90, -45, 180, 33};
    const Vector2 ways[] = {{0, 1}, {1, 0}, {-0.6f, -0.8f}};
    for (float yaw : yaws)
        for (Vector2 way : ways) {
            Vector2 stick = JoyStickControls::AxesToward(way, yaw);
            // The game moves the farmer along the stick turned by the camera's heading.
            Vector3 moved = JoyStickControls::MoveFor(stick, yaw);
            EXPECT_NEAR(moved.x, way.x, 1e-4f) << "yaw " << yaw;
            EXPECT_NEAR(moved.z, way.y, 1e-4f) << "yaw " << yaw;
            EXPECT_NEAR(stick.magnitude(), 1, 1e-4f) << "full deflection";
        }
}

class PilotWalk : public testing_support::EngineTest {
protected:
    // A wall across the way from (0, 0, -5) to (0, 0, 5), from x = -4 to 4.
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->SetSize({8, 1, 0.4f});
        box->SetCenter({0, 0.5f, 0});
        Frame();
    }
    static bool InWall(Vector3 p) { return std::fabs(p.x) < 4 && std::fabs(p.z) < 0.2f; }
};

TEST_F(PilotWalk, GoesRoundAWallToTheTarget) {
    Pilot pilot(1);
    Vector3 at{0, 0, -5}, target{0, 0, 5};
    const float step = 0.1f;  // 5 units a second at 0.02 s
    double now = 0;
    for (int i = 0; i < 1000; ++i, now += 0.02) {
        Vector2 way = pilot.Steer(at, target, 0.15f, now);
        if (way.sqrMagnitude() == 0) break;
        at = at + Vector3{way.x, 0, way.y} * step;
        ASSERT_FALSE(InWall(at)) << "walked into the wall at " << at.x << ", " << at.z;
    }
    EXPECT_LE(std::hypot(at.x - target.x, at.z - target.z), 0.15f);
    EXPECT_FALSE(pilot.OutOfReach());
}

TEST_F(PilotWalk, StepsAsideWhenHeldUpAndGivesUpAfterSeveralDetours) {
    Pilot pilot(1);
    Vector3 stuck{-6, 0, -5}, target{6, 0, -5};  // a clear line, but the farmer does not move
    double now = 0;
    Vector2 first = pilot.Steer(stuck, target, 0.15f, now);
    EXPECT_NEAR(first.x, 1, 1e-3f);
    bool steppedAside = false;
    for (; now < 30 && !pilot.OutOfReach(); now += 0.02) {
        Vector2 way = pilot.Steer(stuck, target, 0.15f, now);
        if (std::fabs(way.x) < 0.1f && std::fabs(way.y) > 0.9f) steppedAside = true;
    }
    EXPECT_TRUE(steppedAside) << "a detour goes across the way";
    EXPECT_TRUE(pilot.OutOfReach());
    EXPECT_LT(now, 10) << "gives up within a few seconds";
    pilot.Forget();
    EXPECT_FALSE(pilot.OutOfReach());
}

TEST_F(PilotWalk, AStandStillOnPurposeIsNoLackOfHeadway) {
    Pilot pilot(1);
    Vector3 at{-6, 0, -5}, target{6, 0, -5};
    double now = 0;
    for (; now < 1; now += 0.02) at = at + Vector3{pilot.Steer(at, target, 0.15f, now).x, 0, 0} * 0.1f;
    // Three seconds standing in a volume, then on his way again.
    for (; now < 4; now += 0.02) pilot.Hold(now);
    for (; now < 5; now += 0.02) {
        Vector2 way = pilot.Steer(at, target, 0.15f, now);
        ASSERT_GT(way.x, 0.9f) << "a detour at " << now;
        at = at + Vector3{way.x, 0, way.y} * 0.1f;
    }
}

}  // namespace
