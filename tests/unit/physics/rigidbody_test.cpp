// Rigid bodies: falling and resting on the ground plane, stopping at solid walls, forces,
// kinematic motion, constraints and sleep.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace physics_test {
namespace {

// Adds nothing to PhysicsTest. Loops here that build a scene per case either reset the engine at
// the top of a pass or destroy the case's object at its end, so a body of one case cannot touch
// the next.
class RigidbodyTest : public PhysicsTest {};

// Kind 0 is a box, 1 a sphere, and other values fall through to the capsule; ShapeName has to keep
// the same mapping or failures name the wrong shape. The three are equally wide, 0.3 from centre
// to side, but the capsule reaches 0.9 down where the others reach 0.3.
Collider* AddShape(GameObject* o, int kind) {
    if (kind == 0) return AddBox(o, {0.6f, 0.6f, 0.6f});
    if (kind == 1) return AddSphere(o, 0.3f);
    return AddCapsule(o, 0.3f, 1.8f);
}
const char* ShapeName(int kind) { return kind == 0 ? "box" : (kind == 1 ? "sphere" : "capsule"); }

// The landing is judged by the lower edge of the bounds, not by the centre, because the resting
// centre differs by shape: 0.3 for the box and sphere, 0.9 for the capsule.
TEST_F(RigidbodyTest, AFallingBodyLandsOnTheGroundAndComesToRest) {
    for (int kind = 0; kind < 3; ++kind) {
        // Without the reset the previous shape would still lie at the origin and the next one
        // would land on it, not on the ground.
        Engine::Get().Reset();
        GameObject* o = Object("Falling", {0, 6, 0});
        Collider* c = AddShape(o, kind);
        Rigidbody* rb = AddBody(o, false, true);
        Steps(10);
        EXPECT_LT(rb->velocity().y, -1.5f) << ShapeName(kind);  // falling freely
        // With the first ten steps this makes 160, or 3.2 s. Under gravity near 9.8 the box's fall
        // of 5.7 units takes about 1.1 s, which leaves some two seconds to settle and fall asleep.
        Steps(150);
        EXPECT_NEAR(c->bounds().min.y, 0.0f, 2e-3f) << ShapeName(kind);
        // Exact zero is asked for, so a small leftover drift at rest fails here.
        EXPECT_EQ(rb->velocity(), Vector3{}) << ShapeName(kind);
        EXPECT_TRUE(rb->IsSleeping()) << ShapeName(kind);
        // Compared exactly after 50 more steps: a sleeping body may not creep, not even by a
        // rounding error.
        float restingY = o->transform()->position().y;
        Steps(50);
        EXPECT_EQ(o->transform()->position().y, restingY) << ShapeName(kind);
    }
}

TEST_F(RigidbodyTest, ABundleThrownWithAnImpulseLandsAndRests) {
    GameObject* bundle = Object("Bundle", {0, 0.2f, 0});
    AddBox(bundle, {0.4f, 0.4f, 0.4f});
    Rigidbody* rb = AddBody(bundle, true);
    // This has to come before AddForce, because a kinematic body ignores forces; the impulse would
    // be lost.
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    // An impulse is divided by the mass and shows in the velocity at once, so reading exactly (0,
    // 4, -2) back also relies on the body's mass being 1.
    rb->AddForce(Vector3::up() * 4 - Vector3::forward() * 2, ForceMode::Impulse);
    EXPECT_EQ(rb->velocity(), (Vector3{0, 4, -2}));
    // Twenty steps are 0.4 s, near the top of the arc: 0.2 + 4 * 0.4 - 4.9 * 0.16 is about 1.0,
    // well above the 0.5 asked for.
    Steps(20);
    EXPECT_GT(bundle->transform()->position().y, 0.5f);  // in the air
    Steps(200);
    Vector3 p = bundle->transform()->position();
    // The box is 0.4 high, so its centre rests at 0.2. The flight lasts about 0.8 s and at 2 units
    // per second carries it some 1.6 back; the lower limit of -3 bounds the slide that follows.
    EXPECT_NEAR(p.y, 0.2f, 2e-3f);
    EXPECT_LT(p.z, -1.5f);  // thrown backwards, then slowed by friction
    EXPECT_GT(p.z, -3.0f);
    EXPECT_EQ(rb->velocity(), Vector3{});
    EXPECT_TRUE(rb->IsSleeping());
}

// The centres start at 0.5, 1.5 and 2.5, each level 0.1 further along x, so the pile is slightly
// askew. It must settle alike whether the lowest or the highest body is stepped first.
TEST_F(RigidbodyTest, BundlesDroppedOnEachOtherPileUpAndRest) {
    for (bool topFirst : {false, true}) {
        Engine::Get().Reset();
        std::vector<Rigidbody*> bodies(3);
        for (int k = 0; k < 3; ++k) {
            int level = topFirst ? 2 - k : k;  // the order bodies are made is the order they are stepped
            auto height = static_cast<float>(level);
            GameObject* bundle = Object("Bundle", {0.1f * height, 0.5f + height, 0});
            AddBox(bundle, {0.6f, 0.4f, 0.6f});
            // Stored by level and not by order of creation, so the checks below read both piles
            // the same way: with topFirst the body made first goes into slot 2.
            bodies[static_cast<size_t>(level)] = AddBody(bundle, false, true);
        }
        Steps(250);
        for (size_t level = 0; level < 3; ++level) {
            EXPECT_EQ(bodies[level]->velocity(), Vector3{}) << level << " top first " << topFirst;
            EXPECT_TRUE(bodies[level]->IsSleeping()) << level << " top first " << topFirst;
            // Bundles 0.4 high rest with their centres at 0.2, 0.6 and 1.0. The tolerance is wider
            // than for a single body because overlap left at a lower contact carries up to the
            // levels above.
            EXPECT_NEAR(bodies[level]->position().y, 0.2f + 0.4f * static_cast<float>(level), 0.01f) << level;
        }
    }
}

TEST_F(RigidbodyTest, ABodyDrivenIntoAWallStopsAtItAndSlidesAlongIt) {
    for (int kind = 0; kind < 3; ++kind) {
        for (bool diagonal : {false, true}) {
            Engine::Get().Reset();
            GameObject* wall = Object("Fence", {3.1f, 1, 0});
            // The wall spans z from -10 to 10. A diagonal body slides at most 2 * 2 s = 4 units
            // along it, so it cannot run off the end and slip past.
            AddBox(wall, {0.2f, 2, 20});  // its near face at x = 3
            GameObject* farmer = Object("Farmer", {0, 1, 0});
            Collider* c = AddShape(farmer, kind);
            Rigidbody* rb = AddBody(farmer, false, true);
            // The driver sets this velocity again every step, so the wall has to cancel the x part
            // anew each time and not just once at the first touch.
            farmer->AddComponent<VelocityDriver>()->velocity = {5, 0, diagonal ? 2.0f : 0.0f};
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
            Steps(100);
            std::string what = std::string(ShapeName(kind)) + (diagonal ? " diagonal" : " straight");
            EXPECT_NEAR(c->bounds().max.x, 3.0f, 0.01f) << what;
            // The driver asks for 5 along x, yet after the step the velocity must read about zero:
            // contact removes the part that goes into the wall from the velocity too, not just
            // from the position.
            EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f) << what;
            if (diagonal) {
                // Unhindered the slide would cover 4 units; asking for more than 2 leaves room for
                // friction but fails a body that sticks to the wall.
                EXPECT_GT(farmer->transform()->position().z, 2.0f) << what;
            }
        }
    }
}

// One step of 0.8 is longer than the ball's width and the wall's thickness together, 0.5 + 0.1, so
// looking at step ends alone could miss a wall altogether. Thirty steps would take an unstopped
// ball to x = 24.
TEST_F(RigidbodyTest, AFastBodyDoesNotPassThroughAThinWall) {
    GameObject* wall = Object("Fence", {5.05f, 1, 0});
    AddBox(wall, {0.1f, 2, 10});
    GameObject* ball = Object("Ball", {0, 1, 0});
    AddSphere(ball, 0.25f);
    AddBody(ball, false);
    ball->AddComponent<VelocityDriver>()->velocity = {40, 0, 0};  // 0.8 units per step
    Steps(30);
    // The near face is at 5.05 - 0.05 = 5, so the centre may get no further than 4.75, plus a
    // small tolerance.
    EXPECT_LE(ball->transform()->position().x, 5.0f - 0.25f + 0.01f);
}

// The dynamic ball is driven against a kinematic cart that stands still. The cart's near face is
// at 2 - 0.5 = 1.5, and in 1.2 s the ball would otherwise travel 3.6 units, well into the cart.
TEST_F(RigidbodyTest, KinematicBodiesPushDynamicOnesAndAreNotMoved) {
    GameObject* cart = Object("Cart", {2, 0.5f, 0});
    AddBox(cart, {1, 1, 1});
    AddBody(cart, true);
    GameObject* ball = Object("Ball", {0, 0.5f, 0});
    SphereCollider* c = AddSphere(ball, 0.5f);
    AddBody(ball, false, true);
    ball->AddComponent<VelocityDriver>()->velocity = {3, 0, 0};
    Steps(60);
    EXPECT_NEAR(c->bounds().max.x, 1.5f, 0.01f);
    // Compared exactly: the whole correction falls on the ball, and the cart takes no share of it.
    EXPECT_EQ(cart->transform()->position(), (Vector3{2, 0.5f, 0}));
}

// The spheres need 1.0 between centres but start 0.6 apart, an overlap of 0.4. Shared by inverse
// mass, 1 to 1/3, the light one moves 0.3 to x = -0.3 and the heavy one 0.1 to x = 0.7.
TEST_F(RigidbodyTest, TwoDynamicBodiesPushEachOtherApartByMass) {
    GameObject* a = Object("A", {0, 2, 0});
    AddSphere(a, 0.5f);
    AddBody(a, false)->SetMass(1);
    GameObject* b = Object("B", {0.6f, 2, 0});
    AddSphere(b, 0.5f);
    AddBody(b, false)->SetMass(3);
    // A single step has to part them fully; a correction spread over several steps would fail the
    // distance check.
    Steps(1);
    float ax = a->transform()->position().x, bx = b->transform()->position().x;
    EXPECT_NEAR(bx - ax, 1.0f, 1e-3f);
    EXPECT_NEAR(-ax, 3 * (bx - 0.6f), 1e-3f);  // the light one moves three times as far
}

// A farmer walking through the loose bundles he cannot take: solids of layers that pass through
// each other neither push nor stop one another, a bundle still rests on the ground, and a trigger
// of one still meets the other.
TEST_F(RigidbodyTest, SolidsOfLayersThatPassThroughEachOtherNeitherPushNorStopButTheirTriggersMeet) {
    constexpr int32_t kLoose = 10, kWalkers = 9;
    GameObject* bundle = Object("Bundle", {1, 0.1f, 0});
    bundle->SetLayer(kLoose);
    AddBox(bundle, {0.4f, 0.2f, 0.3f});
    // The trigger sphere is larger than the solid box and rides the same body, so one object tests
    // both rules at once: its solid lets the walker through while its trigger must still notice
    // him.
    AddSphere(bundle, 0.45f, true);
    AddBody(bundle, false, true);
    bundle->AddComponent<TriggerLog>();
    GameObject* walker = Object("Walker", {-1, 0.5f, 0});
    walker->SetLayer(kWalkers);
    AddSphere(walker, 0.5f);
    AddBody(walker, false);  // dynamic, moved by its velocity as the farmer is
    Physics::PassLayersThrough(kWalkers, kLoose);
    // The rule was set as (walkers, loose) and is read as (loose, walkers), so the order of the
    // two layers must not matter.
    EXPECT_TRUE(Physics::GetPassLayersThrough(kLoose, kWalkers));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kLoose, kWalkers)) << "the trigger matrix is another";

    walker->AddComponent<VelocityDriver>()->velocity = {2, 0, 0};
    Steps(100);  // two seconds: from x = -1 across the bundle to x = 3
    EXPECT_NEAR(walker->transform()->position().x, 3, 0.05f);
    EXPECT_NEAR((bundle->transform()->position() - Vector3{1, 0.1f, 0}).magnitude(), 0, 0.02f) << "not shoved";
    std::vector<std::string> log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Bundle enter Walker"), log.end()) << "its pickup trigger still meets him";

    // The bundle still lies near x = 1 and the walker's driver is still running, so putting him
    // back at -1 repeats the same walk with the rule as the one difference.
    Physics::PassLayersThrough(kWalkers, kLoose, false);  // the rule lifted: he pushes it again
    walker->transform()->SetPosition({-1, 0.5f, 0});
    Steps(100);
    EXPECT_GT(bundle->transform()->position().x, 1.1f) << "shoved";
}

// The table gives the velocity right after AddForce and again after one step. Force and
// Acceleration wait for the step, while Impulse and VelocityChange show at once and must not be
// applied a second time by the step.
TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        Vector3 atOnce;
        Vector3 afterStep;
    };
    const Case cases[] = {
        {ForceMode::Force, {}, {0.1f, 0, 0}},          // 10 N on 2 kg for 0.02 s
        {ForceMode::Acceleration, {}, {0.2f, 0, 0}},   // 10 m/s^2 for 0.02 s
        {ForceMode::Impulse, {5, 0, 0}, {5, 0, 0}},    // 10 N s on 2 kg
        {ForceMode::VelocityChange, {10, 0, 0}, {10, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        GameObject* o = Object("Box", {0, 3, 0});
        AddBox(o, {1, 1, 1});
        Rigidbody* rb = AddBody(o, false);
        rb->SetMass(2);
        rb->AddForce({10, 0, 0}, c.mode);
        EXPECT_EQ(rb->velocity(), c.atOnce) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.afterStep.x, 1e-5f) << static_cast<int>(c.mode);
        // No new force is added before this step. If the old one were kept, Force would now read
        // 0.2 and Acceleration 0.4.
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.afterStep.x, 1e-5f) << "forces last one step";
    }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndForcesAndReportMovePosition) {
    GameObject* o = Object("Lift", {0, 3, 0});
    AddBox(o, {1, 1, 1});
    Rigidbody* rb = AddBody(o, true, true);
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    Steps(5);
    EXPECT_EQ(o->transform()->position(), (Vector3{0, 3, 0}));
    // The move is carried out by the next step, and the velocity reported is the distance over the
    // step time: 1 / 0.02 s = 50. A step without a new move must bring it back to zero, or others
    // would read a stale speed.
    rb->MovePosition({1, 3, 0});
    Steps(1);
    EXPECT_EQ(o->transform()->position(), (Vector3{1, 3, 0}));
    EXPECT_NEAR(rb->velocity().x, 50.0f, 1e-3f);
    Steps(1);
    EXPECT_EQ(rb->velocity(), Vector3{});
}

TEST_F(RigidbodyTest, FrozenAxesKeepTheirPosition) {
    GameObject* o = Object("Farmer", {0, 3, 0});
    AddCapsule(o, 0.3f, 1.8f);
    Rigidbody* rb = AddBody(o, false, true);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionX |
                       RigidbodyConstraints::FreezeRotation);
    // This spin, gravity and the driver's x speed each push against one of the frozen parts. Z
    // alone is free: 2 units per second for 25 steps of 0.02 s gives 1.0.
    rb->SetAngularVelocity({0, 3, 0});
    o->AddComponent<VelocityDriver>()->velocity = {2, 0, 2};
    Steps(25);
    Vector3 p = o->transform()->position();
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 3.0f);
    EXPECT_NEAR(p.z, 1.0f, 1e-3f);
    EXPECT_EQ(o->transform()->rotation(), Quaternion::identity());
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenItsSupportGoes) {
    GameObject* table = Object("Table", {0, 0.5f, 0});
    AddBox(table, {2, 1, 2});
    GameObject* bottle = Object("Bottle", {0, 1.5f, 0});
    AddBox(bottle, {0.2f, 0.4f, 0.2f});
    Rigidbody* rb = AddBody(bottle, false, true);
    Steps(60);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(bottle->transform()->position().y, 1.2f, 2e-3f);
    // Nothing touches the bottle itself here, so losing its support has to be what wakes it. If it
    // slept on, it would hang in the air at 1.2, the table's top at 1 plus half its own height.
    table->SetActive(false);
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(100);
    EXPECT_NEAR(bottle->transform()->position().y, 0.2f, 2e-3f);
}

TEST_F(RigidbodyTest, WithoutTheGroundPlaneBodiesFallOnAndAStillFarmerReadsZeroVelocity) {
    GameObject* farmer = Object("Farmer", {0, 0.9f, 0});
    AddCapsule(farmer, 0.3f, 1.8f);
    Rigidbody* rb = AddBody(farmer, false, true);
    farmer->AddComponent<VelocityDriver>();  // the stick released: velocity zero every step
    Steps(30);
    // Gravity is on and adds downward speed during a step, so an exact zero here means the ground
    // contact takes all of it out again.
    EXPECT_EQ(rb->velocity(), Vector3{});
    EXPECT_NEAR(farmer->transform()->position().y, 0.9f, 1e-3f);

    Physics::SetGroundPlane(false);
    // The driver has to go as well: by setting the velocity to zero every step it would keep the
    // fall from gathering speed. Falling freely for about 0.6 s covers some 1.7 units, from 0.9 to
    // below -0.5.
    Destroy(farmer->GetComponent<VelocityDriver>());
    Steps(30);
    EXPECT_LT(farmer->transform()->position().y, -0.5f);
}

// Switches its object's box on as it wakes, before the body that comes after it in component order
// (a pooled bundle taken out of the pool again does this).
class EnablesItsBoxFirst : public Component {
public:
    void OnEnable() override {
        // The check covers an object that has no box yet, as in the test below, where this
        // component is added before the box.
        if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
    }
};

// The order of adding matters: the enabling component, then the body, then the box. On
// reactivation the box is therefore switched on while the body is still to wake, and might be
// taken for a collider without a body.
TEST_F(RigidbodyTest, AColliderSwitchedOnBeforeItsBodyWakesNeverCountsAsAStaticSolid) {
    GameObject* bundle = Object("Bundle", {0, 2, 0});
    bundle->AddComponent<EnablesItsBoxFirst>();
    Rigidbody* rb = bundle->AddComponent<Rigidbody>();
    Collider* box = AddBox(bundle, {0.4f, 0.2f, 0.3f});
    Steps(1);
    bundle->SetActive(false);  // back in the pool, its box off
    box->SetEnabled(false);
    // Read while the bundle is off, so that even a brief turn as a static solid during the
    // reactivation would show as a changed version.
    uint64_t version = Physics::staticSolidsVersion();
    bundle->transform()->SetPosition({0, 2, 0});
    bundle->SetActive(true);
    EXPECT_EQ(Physics::staticSolidsVersion(), version) << "the navigation ground stays as it is";
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(10);
    EXPECT_LT(bundle->transform()->position().y, 1.9f) << "it falls like any body";
}

// Switching a body off with its object takes its colliders off with it: as a moment's static solid
// between the body's OnDisable and theirs, each would rebuild the navigation ground for nothing. A
// body switched off on its own leaves its colliders standing as static solids: a real change.
TEST_F(RigidbodyTest, SwitchingABodyOffChangesStaticSolidsOnlyWhenItsCollidersStay) {
    // The field solidsChange says whether switchOff must alter the version of the static solids.
    // In the copied case the bundle itself stays on; the new copy is switched off before a step
    // has run.
    struct Case {
        const char* name;
        bool colliderOnChild;
        void (*switchOff)(GameObject* bundle);
        bool solidsChange;
    };
    const Case cases[] = {
        {"object off, box on the object", false, [](GameObject* b) { b->SetActive(false); }, false},
        {"object off, box on a child", true, [](GameObject* b) { b->SetActive(false); }, false},
        {"object off just after it was copied", false,
         [](GameObject* b) { Instantiate(b)->SetActive(false); }, false},
        {"body alone off", false, [](GameObject* b) { b->GetComponent<Rigidbody>()->SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* bundle = Object("Bundle", {0, 2, 0});
        AddBody(bundle, false, true);
        Collider* box = AddBox(c.colliderOnChild ? Object("Mesh", {0, 2, 0}, bundle->transform()) : bundle, {0.4f, 0.2f, 0.3f});
        Steps(1);
        const uint64_t version = Physics::staticSolidsVersion();
        c.switchOff(bundle);
        EXPECT_EQ(Physics::staticSolidsVersion() != version, c.solidsChange);
        // A change put off until the next step would slip past the first check, so the version is
        // compared once more after it.
        Steps(1);
        if (!c.solidsChange) {
            EXPECT_EQ(Physics::staticSolidsVersion(), version) << "nor a step later";
        }
        // Both switches are turned on whichever case ran, since one turned off the object and
        // another just the body.
        bundle->SetActive(true);
        bundle->GetComponent<Rigidbody>()->SetEnabled(true);
        EXPECT_EQ(box->attachedRigidbody(), bundle->GetComponent<Rigidbody>()) << "on again, the box rides its body";
        // Destroying takes effect later than the call, so the step after it lets the bundle go
        // before the next case builds one at the same place.
        Destroy(bundle);
        Steps(1);
    }
}

}  // namespace
}  // namespace physics_test
