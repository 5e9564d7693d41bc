// 300 navigation agents on a 60 x 60 farm of fences with gaps and closed pens: a physics step in
// which every agent is sent somewhere new (a path each), and a step in which they only walk.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "common/report.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace engine;

namespace {

constexpr int kAgents = 300;
constexpr float kHalf = 30;
constexpr float kStep = 0.02f;

void Fence(Vector3 center, Vector3 size) {
    GameObject* o = GameObject::Create("Fence");
    o->transform()->SetPosition(center);
    o->AddComponent<BoxCollider>()->SetSize(size);
}

// Rows of fences, each with two gaps, and a few pens; agents scattered over the rest.
std::vector<NavMeshAgent*> BuildFarm(std::mt19937& rng) {
    Engine::Get().Reset();
    for (int row = 0; row < 6; ++row) {
        float z = -25 + static_cast<float>(row) * 10;
        float gap = row % 2 ? 12.0f : -12.0f;
        Fence({gap - 15, 1, z}, {26, 2, 0.2f});  // from -30 to gap - 2
        Fence({gap + 15, 1, z}, {26, 2, 0.2f});  // from gap + 2 to 30
    }
    for (int pen = 0; pen < 4; ++pen) {
        float x = -20 + static_cast<float>(pen) * 13, z = -20 + static_cast<float>(pen) * 10 + 5;
        Fence({x, 1, z - 2}, {4.2f, 2, 0.2f});
        Fence({x, 1, z + 2}, {4.2f, 2, 0.2f});
        Fence({x - 2, 1, z}, {0.2f, 2, 4.2f});
        Fence({x + 2, 1, z}, {0.2f, 2, 4.2f});
    }
    std::uniform_real_distribution<float> place(-kHalf, kHalf);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* o = GameObject::Create("Customer");
        o->transform()->SetPosition({place(rng), 0, place(rng) * 0.98f + 0.37f});
        o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    Navigation::Rebuild();
    return agents;
}

Vector3 SomewhereElse(std::mt19937& rng) {
    std::uniform_real_distribution<float> place(-kHalf, kHalf);
    return {place(rng), 0, place(rng)};
}

// The physics step as the engine runs it for agents: the physics world (their bodies meet
// triggers), then the agents walk.
void Step() {
    PhysicsWorld::Get().PhysicsStep(kStep);
    NavigationSystem::Get().PhysicsStep(kStep);
}

void BM_AgentsAllRepathStep(benchmark::State& state) {
    std::mt19937 rng(5);
    std::vector<NavMeshAgent*> agents = BuildFarm(rng);
    int64_t partial = 0, paths = 0;
    for (auto _ : state) {
        for (NavMeshAgent* agent : agents) {
            agent->SetDestination(SomewhereElse(rng));
            partial += agent->pathStatus() == NavMeshPathStatus::PathPartial;
            ++paths;
        }
        Step();
    }
    state.counters["partial_paths"] = static_cast<double>(partial) / static_cast<double>(paths);
    Engine::Get().Reset();
}

void BM_AgentsWalkingStep(benchmark::State& state) {
    std::mt19937 rng(6);
    std::vector<NavMeshAgent*> agents = BuildFarm(rng);
    for (NavMeshAgent* agent : agents) {
        agent->SetDestination(SomewhereElse(rng));
        agent->SetStoppingDistance(0.2f);
    }
    int64_t repaths = 0, steps = 0;
    for (auto _ : state) {
        // Those that arrived set off again, as customers and workers do.
        for (NavMeshAgent* agent : agents)
            if (agent->remainingDistance() <= agent->stoppingDistance()) {
                agent->SetDestination(SomewhereElse(rng));
                ++repaths;
            }
        Step();
        ++steps;
    }
    state.counters["paths_per_step"] = static_cast<double>(repaths) / static_cast<double>(steps);
    Engine::Get().Reset();
}

BENCHMARK(BM_AgentsAllRepathStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgentsWalkingStep)->Unit(benchmark::kMicrosecond);

bench::Summary summary([](const bench::Results& r) {
    bench::Figure("nav_agents_step_us", r.NanosPerIteration("BM_AgentsAllRepathStep") / 1000, "us");
    bench::Figure("nav_agents_walking_step_us", r.NanosPerIteration("BM_AgentsWalkingStep") / 1000, "us");
    bench::Note("nav_agents_step_us: 300 agents each given a new destination (a path search) in the step; "
                "walking: they only find a new path on arrival");
});

}  // namespace
