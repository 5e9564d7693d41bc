// Navigation agents in the engine: walking to a destination and stopping short by the stopping
// distance, remaining distance, walking around solid colliders without ever crossing them,
// unreachable destinations, obstacles that appear, and the agent's switches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// Distance over the ground: the height is left out, so agents and targets compare by x and z
// alone.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Builds small worlds of box fences and capsule agents and drives them by fixed steps, with no
// real time passing. The helpers are static and keep nothing between calls; the state lives in the
// engine.
class AgentTest : public testing_support::EngineTest {
protected:
    static void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(Time::kFixedDeltaTime);
    }
    // A centre at y = 1 with a height of 2 stands the fence on the ground. The collider is
    // returned so that a test can switch it or measure distances to it.
    static BoxCollider* Fence(Vector3 center, Vector3 size) {
        GameObject* o = GameObject::Create("Fence");
        o->transform()->SetPosition(center);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // The object's position is at the agent's feet, so the capsule's centre is raised by 1. No
    // Rigidbody is added here, which a later test relies on.
    static NavMeshAgent* Agent(Vector3 at, float speed = 3.5f) {
        GameObject* o = GameObject::Create("Customer");
        o->transform()->SetPosition(at);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 1, 0});
        capsule->SetRadius(0.3f);
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetSpeed(speed);
        return agent;
    }
    // Steps until the agent stops moving (or the time runs out), checking every step's motion
    // against the fences.
    static int WalkUntilStill(NavMeshAgent* agent, const std::vector<BoxCollider*>& fences, int maxSteps = 2000) {
        // Counts steps without motion in a row. Three are needed to end the walk, so a halt of a
        // step or two on the way does not pass for arrival.
        int still = 0;
        for (int i = 0; i < maxSteps; ++i) {
            Vector3 before = agent->transform()->position();
            Steps(1);
            Vector3 after = agent->transform()->position();
            // The whole segment of the step is measured, not just its end, so a fence crossed
            // between two positions counts too. Both ends are raised by 1 to the middle height of
            // the fences.
            for (BoxCollider* fence : fences)
                EXPECT_GT(SegmentDistance(fence->worldShape(), before + Vector3{0, 1, 0}, after + Vector3{0, 1, 0}), 0.0f)
                    << "step " << i << " from (" << before.x << ", " << before.z << ") to (" << after.x << ", " << after.z << ")";
            still = agent->velocity() == Vector3{} ? still + 1 : 0;
            if (still >= 3) return i;
        }
        // Running out of steps is no failure in itself: the caller has to check where the agent
        // ended up.
        return maxSteps;
    }
};

TEST_F(AgentTest, AnAgentArrivesWithinItsStoppingDistanceAndReportsTheRemainingDistance) {
    for (float stopping : {0.0f, 0.35f, 2.0f}) {
        Engine::Get().Reset();
        NavMeshAgent* agent = Agent({0, 0, 0});
        agent->SetStoppingDistance(stopping);
        ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        // Measured to the destination itself, not to where the agent will halt: it is 10 even with
        // a stopping distance of 2.
        EXPECT_NEAR(agent->remainingDistance(), 10.0f, 1e-4f);
        Steps(50);  // a second at up to 3.5 units per second
        float travelled = agent->transform()->position().x;
        // Full speed all the way would give 3.5; the lower bound leaves room for the time spent
        // speeding up.
        EXPECT_GT(travelled, 2.5f);
        EXPECT_NEAR(agent->remainingDistance(), 10.0f - travelled, 1e-3f);
        WalkUntilStill(agent, {});
        EXPECT_LE(agent->remainingDistance(), stopping + 1e-3f) << stopping;
        // The agent must neither overshoot nor halt early: with a stopping distance of 2 it ends
        // near x = 8.
        EXPECT_NEAR(Flat(agent->transform()->position(), {10, 0, 0}), stopping, 0.01f) << stopping;
        EXPECT_EQ(agent->velocity(), Vector3{});
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    }
}

TEST_F(AgentTest, AnAgentWalksAtItsSpeedAndFacesWhereItGoes) {
    NavMeshAgent* agent = Agent({0, 0, 0}, 2.0f);
    agent->SetAutoBraking(false);
    agent->SetDestination({0, 0, -20});
    // A hundred steps make two seconds. Reaching speed 2 in a quarter second covers 0.25 units
    // instead of 0.5, so z ends near -(4 - 0.25) = -3.75.
    Steps(100);
    Vector3 p = agent->transform()->position();
    // Two seconds at 2 units per second, less the quarter second spent speeding up.
    EXPECT_NEAR(p.z, -4.0f + 0.25f, 0.05f);
    EXPECT_NEAR(agent->velocity().z, -2.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(agent->transform()->forward(), {0, 0, -1}), 0.0f, 0.5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
}

TEST_F(AgentTest, AnAgentWalksAroundAFenceAndNeverThroughIt) {
    // The first fence closes z from -6 to 6 at x = 0, the second z from 0 to 8 at x = 3, so the
    // straight line along z = 0 is blocked.
    std::vector<BoxCollider*> fences = {Fence({0, 1, 0}, {0.2f, 2, 12}), Fence({3, 1, 4}, {0.2f, 2, 8})};
    NavMeshAgent* agent = Agent({-4, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    ASSERT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    const auto& corners = agent->pathCorners();
    // Two corners would be just the start and the end; a third means that the path bends.
    ASSERT_GT(corners.size(), 2u);
    // Checks the planned path before the walk: each leg must keep more than 0.25 from both fences,
    // a little under the capsule's radius of 0.3.
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        for (BoxCollider* fence : fences)
            EXPECT_GT(SegmentDistance(fence->worldShape(), corners[i] + Vector3{0, 1, 0}, corners[i + 1] + Vector3{0, 1, 0}), 0.25f)
                << "segment " << i;
    WalkUntilStill(agent, fences);
    EXPECT_LT(Flat(agent->transform()->position(), {6, 0, 0}), 1e-3f);
}

TEST_F(AgentTest, AnUnreachableDestinationLeadsToTheNearestReachablePointAndNoFurther) {
    // A closed pen from (4, 4) to (8, 8); the destination in its middle.
    std::vector<BoxCollider*> pen = {Fence({6, 1, 4}, {4.2f, 2, 0.2f}), Fence({6, 1, 8}, {4.2f, 2, 0.2f}),
                                     Fence({4, 1, 6}, {0.2f, 2, 4.2f}), Fence({8, 1, 6}, {0.2f, 2, 4.2f})};
    NavMeshAgent* agent = Agent({0, 0, 0});
    // An unreachable destination is still accepted with true; only the path's status tells that
    // the path stops short.
    EXPECT_TRUE(agent->SetDestination({6, 0, 6}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    WalkUntilStill(agent, pen);
    Vector3 p = agent->transform()->position();
    EXPECT_FALSE(p.x > 4 && p.x < 8 && p.z > 4 && p.z < 8);
    // The pen's outer faces lie 2.1 from its middle and its outer corners about 2.97, so 3.2
    // allows only a place close outside the fences.
    EXPECT_LT(Flat(p, {6, 0, 6}), 3.2f);
    // The distance runs to the end of the partial path, so it falls to zero although the
    // destination was not reached.
    EXPECT_LE(agent->remainingDistance(), 1e-3f);  // it reached the end of its path
}

TEST_F(AgentTest, AFenceThatAppearsAcrossThePathIsWalkedAround) {
    BoxCollider* fence = Fence({0, 1, 0}, {0.2f, 2, 10});
    // Switched off before the path is sought, so the first path is the straight line with two
    // corners.
    fence->SetEnabled(false);
    NavMeshAgent* agent = Agent({-4, 0, 0});
    agent->SetDestination({4, 0, 0});
    EXPECT_EQ(agent->pathCorners().size(), 2u);
    // Ten steps at no more than 3.5 units per second cover at most 0.7, so the agent is still well
    // short of the fence at x = 0.
    Steps(10);
    // The destination is not set again after this: the agent has to notice the change and find the
    // new way by itself.
    fence->SetEnabled(true);  // the pen gate closes
    WalkUntilStill(agent, {fence});
    EXPECT_LT(Flat(agent->transform()->position(), {4, 0, 0}), 1e-3f);
}

TEST_F(AgentTest, SettingTheSameDestinationAgainKeepsThePathAndANewOneReplacesIt) {
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->SetDestination({10, 0, 0});
    // Moves the agent off its starting point, so a path sought afresh would begin at another
    // corner. An unchanged first corner therefore shows that the old path was kept.
    Steps(20);
    Vector3 startOfPath = agent->pathCorners().front();
    agent->SetDestination({10.005f, 0, 0});  // every frame, as a customer does
    EXPECT_EQ(agent->pathCorners().front(), startOfPath);
    agent->SetDestination({10, 0, 5});
    EXPECT_NE(agent->pathCorners().front(), startOfPath);
    EXPECT_EQ(agent->pathCorners().back(), (Vector3{10, 0, 5}));
}

TEST_F(AgentTest, StoppedDisabledAndResetAgentsStandStill) {
    NavMeshAgent* agent = Agent({0, 0, 0});
    agent->SetDestination({10, 0, 0});
    Steps(10);
    float x = agent->transform()->position().x;

    // Stopping takes effect at once, with no sliding on, and keeps the path: the agent walks on
    // below without a new destination.
    agent->SetIsStopped(true);
    Steps(10);
    EXPECT_EQ(agent->transform()->position().x, x);
    EXPECT_EQ(agent->velocity(), Vector3{});
    agent->SetIsStopped(false);
    Steps(5);
    EXPECT_GT(agent->transform()->position().x, x);

    // Disabling, unlike stopping, drops the path, so the destination has to be given again after
    // enabling.
    agent->SetEnabled(false);
    x = agent->transform()->position().x;
    Steps(10);
    EXPECT_EQ(agent->transform()->position().x, x);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({10, 0, 0}));  // not while disabled
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->SetDestination({10, 0, 0}));
    Steps(5);
    EXPECT_GT(agent->transform()->position().x, x);

    // Resetting the path halts a walking agent at once and leaves no remaining distance, while the
    // agent stays enabled.
    agent->ResetPath();
    x = agent->transform()->position().x;
    Steps(5);
    EXPECT_EQ(agent->transform()->position().x, x);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    // With no path to follow, the agent must stay exactly where the warp put it.
    EXPECT_TRUE(agent->Warp({-3, 0, 2}));
    Steps(5);
    EXPECT_EQ(agent->transform()->position(), (Vector3{-3, 0, 2}));
}

TEST_F(AgentTest, AnAgentPushedAsideFindsItsWayFromWhereItIs) {
    BoxCollider* fence = Fence({0, 1, 0}, {0.2f, 2, 10});
    NavMeshAgent* agent = Agent({-4, 0, -8});
    agent->SetDestination({-4, 0, 8});  // straight along its own side of the fence
    Steps(20);
    // From here the straight line to (-4, 8) meets x = 0 at z = 3, inside the fence's span of -5
    // to 5. Keeping to the old path would lead through the fence.
    agent->transform()->SetPosition({4, 0, -2});  // a tween carried it over
    WalkUntilStill(agent, {fence});
    EXPECT_LT(Flat(agent->transform()->position(), {-4, 0, 8}), 1e-3f);
}

// Records the trigger volumes that the agent's collider enters.
class EnterCounter : public Component {
public:
    // Counts entries into the volume of the object that carries the counter, whichever collider
    // made them.
    int enters = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
};

TEST_F(AgentTest, AnAgentCarriesAKinematicBodySoItsCollidersMeetTriggerVolumes) {
    GameObject* rack = GameObject::Create("Rack");
    rack->transform()->SetPosition({5, 0.5f, 0});
    auto* zone = rack->AddComponent<BoxCollider>();
    zone->SetIsTrigger(true);
    zone->SetSize({2, 1, 2});
    auto* counter = rack->AddComponent<EnterCounter>();
    NavMeshAgent* agent = Agent({0, 0, 0});
    // The helper added only a capsule and the agent, so this body must have come with the agent
    // component.
    auto* body = agent->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    agent->SetDestination({5, 0, 0});
    WalkUntilStill(agent, {});
    // The agent ends its walk inside the volume and stands there for some steps, yet only the
    // entry counts.
    EXPECT_EQ(counter->enters, 1);
}

// Goes straight to wherever it is asked: stands in for a navigation mesh.
class StraightLines : public PathFinder {
public:
    // Tells the test how often the navigation asked for a build; the shapes passed in are ignored.
    int builds = 0;
    void Build(const std::vector<WorldShape>&, const NavigationSettings&, const Aabb&) override { ++builds; }
    bool Covers(Vector3) const override { return true; }
    // Any two points are joined directly, through fences too, and the path is reported complete.
    void FindPath(Vector3 from, Vector3 to, NavPath* path) override {
        path->corners = {from, to};
        path->status = NavMeshPathStatus::PathComplete;
    }
    bool SamplePosition(Vector3 p, float, Vector3* nearest) const override {
        *nearest = p;
        return true;
    }
};

TEST_F(AgentTest, AnotherPathFinderCanTakeTheGridsPlace) {
    // Lies across the straight way, so a path of two corners can only come from the replacement
    // finder.
    Fence({0, 1, 0}, {0.2f, 2, 10});
    auto finder = std::make_unique<StraightLines>();
    // Taken before the move gives the finder away, so that the test can still read its build
    // count.
    StraightLines* straight = finder.get();
    Navigation::SetPathFinder(std::move(finder));
    NavMeshAgent* agent = Agent({-4, 0, 0});
    agent->SetDestination({4, 0, 0});
    EXPECT_EQ(straight->builds, 1);
    EXPECT_EQ(agent->pathCorners().size(), 2u);
    Navigation::Rebuild();
    // Rebuild builds at once: no step or new destination comes between the call and the count.
    EXPECT_EQ(straight->builds, 2);
}

TEST_F(AgentTest, AgentsWithARadiusNeverStandInsideOneAnotherYetWalkPastEachOther) {
    NavMeshAgent* first = Agent({-4, 0, 0});
    NavMeshAgent* second = Agent({-4, 0, 3});
    NavMeshAgent* passer = Agent({-4, 0, -3});
    // Two radii of 0.35 add up to 0.7, the least distance allowed between two centres in the
    // checks below.
    for (NavMeshAgent* agent : {first, second, passer}) agent->SetRadius(0.35f);
    const Vector3 spot{4, 0, 0};

    // Both are sent to one spot: the first gets there, the second waits at its edge.
    first->SetDestination(spot);
    // Steps move the whole world, but the other two have no destination yet, so the first reaches
    // the spot alone.
    WalkUntilStill(first, {});
    second->SetDestination(spot);
    WalkUntilStill(second, {});
    EXPECT_LT(Flat(first->transform()->position(), spot), 0.01f);
    EXPECT_GE(Flat(first->transform()->position(), second->transform()->position()), 0.7f - 1e-3f);
    // Together with the lower bound of 0.7 this puts the second right at the first's edge, not
    // held up farther back.
    EXPECT_LT(Flat(first->transform()->position(), second->transform()->position()), 0.8f);
    EXPECT_EQ(second->velocity(), Vector3{}) << "waiting, not pushing";

    // One sent through the place where the first stands slides round it and arrives.
    passer->SetDestination({12, 0, 0});
    // Stepped here instead of by WalkUntilStill, so that the gap to the first can be checked after
    // each step. The count bounds the loop if the passer never arrives.
    for (int i = 0; i < 2000 && Flat(passer->transform()->position(), {12, 0, 0}) > 0.01f; ++i) {
        Steps(1);
        EXPECT_GE(Flat(passer->transform()->position(), first->transform()->position()), 0.7f - 1e-3f);
    }
    EXPECT_LT(Flat(passer->transform()->position(), {12, 0, 0}), 0.01f);

    // Once the first leaves, the second takes the spot.
    first->SetDestination({4, 0, -4});
    // The second is not given its destination again: it must have kept it while waiting, and may
    // already set off during these steps.
    WalkUntilStill(first, {});
    Steps(1);
    WalkUntilStill(second, {});
    EXPECT_LT(Flat(second->transform()->position(), spot), 0.01f);
}

}  // namespace
