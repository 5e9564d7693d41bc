// One physics step of a farm-sized scene: 5,000 static trigger volumes (grass patches) and 300
// moving bodies with solid spheres. Our grid broadphase against testing every pair in the same
// engine, and against Box2D with the same layout as 2D sensors.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <random>
#include <vector>

#include "common/report.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace {

constexpr int kStatics = 5000;
constexpr int kColumns = 100;
// Spacing exceeds the 1.0 patch edge, so neighbours are 0.5 apart. A mover is 0.6 across, so
// crossing from one patch straight to the next it briefly overlaps both.
constexpr float kSpacing = 1.5f;
constexpr float kPatch = 1.0f;  // patch edge
constexpr int kMovers = 300;
constexpr float kMoverRadius = 0.3f;
constexpr float kWidth = kColumns * kSpacing;
// Integer division gives the number of rows: 5000 / 100 = 50, so the field is 75 deep and 150
// wide. It is exact only while kStatics is a multiple of kColumns.
constexpr float kDepth = (kStatics / kColumns) * kSpacing;
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 50;
// Movers pass through each other (in both engines), so the scene keeps its pace however long it runs.
constexpr int kMoverLayer = 8;

struct Mover {
    float x, z, vx, vz;
};

// The generator is seeded afresh on each call, so every benchmark here starts from the same
// positions and velocities. Changing the order of the draws changes the layout for both engines
// alike.
std::vector<Mover> MoverLayout() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(0, kWidth), z(0, kDepth), angle(0, 6.2831853f), speed(2, 6);
    std::vector<Mover> movers;
    for (int i = 0; i < kMovers; ++i) {
        float a = angle(rng), s = speed(rng);
        // Angle and speed become a velocity in the ground plane, 2 to 6 units a second. At the
        // 0.02 s step that is at most 0.12 units a step, too little to jump over a patch
        // unnoticed.
        movers.push_back({x(rng), z(rng), s * std::cos(a), s * std::sin(a)});
    }
    return movers;
}

// Patches are numbered row by row: patch 250 is column 50 of row 2, so its centre is x = 75, z =
// 3.
float PatchX(int i) { return static_cast<float>(i % kColumns) * kSpacing; }
float PatchZ(int i) { return static_cast<float>(i / kColumns) * kSpacing; }

// Turns a velocity component back when the mover is past the edge and still heading out.
bool Bounce(float p, float limit, float& v) {
    // Position alone is not enough: a mover may still be outside one step after turning, and would
    // be flipped outward again. At p = -0.1 with v = -3 it turns to +3; the next step leaves it at
    // -0.04, where the sign of v keeps it heading in.
    if ((p < 0 && v < 0) || (p > limit && v > 0)) {
        v = -v;
        return true;
    }
    return false;
}

// Counts the trigger events a mover receives.
class EventCounter : public Component {
public:
    // Static, so all 300 movers add to one total, which also outlives a run; RunOurs has to zero
    // it before measuring.
    static inline int64_t enters = 0;
    static inline int64_t exits = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++exits; }
};

// Builds the scene anew and returns pointers it does not own; they are for use only until the
// engine is reset again.
std::vector<Rigidbody*> BuildOurs(Broadphase broadphase) {
    Engine::Get().Reset();
    Physics::SetBroadphase(broadphase);
    Physics::IgnoreLayerCollision(kMoverLayer, kMoverLayer);
    for (int i = 0; i < kStatics; ++i) {
        GameObject* patch = GameObject::Create("Patch");
        patch->transform()->SetPosition({PatchX(i), 0.5f, PatchZ(i)});
        auto* box = patch->AddComponent<BoxCollider>();
        box->SetSize({kPatch, 1, kPatch});
        box->SetIsTrigger(true);
    }
    std::vector<Rigidbody*> bodies;
    for (const Mover& m : MoverLayout()) {
        GameObject* walker = GameObject::Create("Walker");
        walker->SetLayer(kMoverLayer);
        walker->transform()->SetPosition({m.x, 0.5f, m.z});
        walker->AddComponent<SphereCollider>()->SetRadius(kMoverRadius);
        auto* rb = walker->AddComponent<Rigidbody>();
        // Without gravity, and with no vertical velocity, movers stay at height 0.5, level with
        // the patch centres. Nothing holds them up otherwise, since the patches are triggers.
        rb->SetUseGravity(false);
        rb->SetVelocity({m.vx, 0, m.vz});
        walker->AddComponent<EventCounter>();
        bodies.push_back(rb);
    }
    return bodies;
}

void OursStep(const std::vector<Rigidbody*>& bodies) {
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->position(), v = rb->velocity();
        bool turned = Bounce(p.x, kWidth, v.x);
        // The non-short-circuit |= matters: with ||, a mover leaving at a corner would have its z
        // check skipped whenever x had turned.
        turned |= Bounce(p.z, kDepth, v.z);
        // v is a local copy, so the turn takes effect only when written back, and it must be
        // written before the physics step below.
        if (turned) rb->SetVelocity(v);
    }
    PhysicsWorld::Get().PhysicsStep(kStep);
}

void RunOurs(benchmark::State& state, Broadphase broadphase) {
    std::vector<Rigidbody*> bodies = BuildOurs(broadphase);
    for (int i = 0; i < kWarmUpSteps; ++i) OursStep(bodies);
    // Drops what the warm-up counted, including the enters of movers that began on top of a patch.
    // The totals are divided by the measured iterations only, so leftovers would inflate the
    // rates.
    EventCounter::enters = EventCounter::exits = 0;
    for (auto _ : state) OursStep(bodies);
    state.counters["enters_per_step"] = static_cast<double>(EventCounter::enters) / static_cast<double>(state.iterations());
    state.counters["exits_per_step"] = static_cast<double>(EventCounter::exits) / static_cast<double>(state.iterations());
    Engine::Get().Reset();
}

void BM_OursGridTriggerStep(benchmark::State& state) { RunOurs(state, Broadphase::Grid); }
void BM_OursAllPairsTriggerStep(benchmark::State& state) { RunOurs(state, Broadphase::AllPairs); }

// Box2D reports to one listener for the whole world, not to each body, so this counts each contact
// once. Either fixture of a contact may be the patch, hence both are tested.
class SensorCounter : public b2ContactListener {
public:
    int64_t begins = 0, ends = 0;
    void BeginContact(b2Contact* contact) override {
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) ++begins;
    }
    void EndContact(b2Contact* contact) override {
        if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) ++ends;
    }
};

// The Box2D twin of OursStep, with the same turning rule and step length, so the movers keep the
// same pace. The plane's y stands for our z.
void Box2dStep(b2World& world, const std::vector<b2Body*>& bodies) {
    for (b2Body* body : bodies) {
        b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
        bool turned = Bounce(p.x, kWidth, v.x);
        turned |= Bounce(p.y, kDepth, v.y);
        if (turned) body->SetLinearVelocity(v);
    }
    // 8 velocity and 3 position iterations for the solver.
    world.Step(kStep, 8, 3);
}

void BM_Box2dSensorStep(benchmark::State& state) {
    // The world is the ground plane seen from above, so gravity is zero.
    b2World world(b2Vec2(0, 0));
    SensorCounter counter;
    world.SetContactListener(&counter);
    for (int i = 0; i < kStatics; ++i) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(PatchX(i), PatchZ(i));
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents, so 0.5 gives the same 1 x 1 patch as the box collider in
        // BuildOurs.
        box.SetAsBox(kPatch / 2, kPatch / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.isSensor = true;
        // CreateFixture clones the shape, so the local box and definition may go out of scope
        // afterwards.
        body->CreateFixture(&fixture);
    }
    std::vector<b2Body*> bodies;
    for (const Mover& m : MoverLayout()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(m.x, m.z);
        def.linearVelocity.Set(m.vx, m.vz);
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kMoverRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        // Fixtures sharing a negative group never collide, which matches the ignored mover layer
        // in BuildOurs. Patches keep the default group 0, so movers still meet them.
        fixture.filter.groupIndex = -1;
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }
    for (int i = 0; i < kWarmUpSteps; ++i) Box2dStep(world, bodies);
    counter.begins = counter.ends = 0;
    for (auto _ : state) Box2dStep(world, bodies);
    state.counters["enters_per_step"] = static_cast<double>(counter.begins) / static_cast<double>(state.iterations());
    state.counters["exits_per_step"] = static_cast<double>(counter.ends) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_OursGridTriggerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursAllPairsTriggerStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2dSensorStep)->Unit(benchmark::kMicrosecond);

bench::Summary summary([](const bench::Results& r) {
    double ours = r.NanosPerIteration("BM_OursGridTriggerStep");
    // Ratios are the other time over ours, so above 1 means the grid is faster: 900 against 300
    // gives 3.
    bench::Ratio("trigger_step_vs_bruteforce", r.NanosPerIteration("BM_OursAllPairsTriggerStep") / ours);
    bench::Ratio("trigger_step_vs_box2d", r.NanosPerIteration("BM_Box2dSensorStep") / ours);
    bench::Figure("trigger_step_us", ours / 1000, "us");
    bench::Note("each step: 5000 static trigger boxes, 300 moving bodies with solid spheres; ours also delivers "
                "a stay call per overlapping pair, Box2D reports begin and end only");
});

}  // namespace
