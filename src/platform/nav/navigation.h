#pragma once
// Navigation: the walkable ground and the agents that cross it.
//
// The walkable ground is the ground plane (y = 0) minus what the scene's static solid colliders
// (enabled, not triggers, no rigid body: fences, pens, racks) cover, grown by the agent radius.
// It is rebuilt lazily: before the next path is found or the next agent moves after those
// colliders change, and at once on Rebuild(). The area grows to hold every obstacle, agent and
// destination it has been asked about.
//
// Agents move in the physics step, after the simulation and its trigger events: a trigger
// volume meets an agent where it stood at the start of the step, and code running in Update sees
// the agent where the step left it.
#include <memory>

#include "platform/core/engine.h"
#include "platform/nav/path_finder.h"

namespace engine {

class NavMeshAgent;

class Navigation {
public:
    static const NavigationSettings& settings();
    // New settings rebuild the walkable ground before the next path.
    static void SetSettings(const NavigationSettings& settings);
    // Replaces the grid search (e.g. with a navigation mesh); null restores the grid.
    static void SetPathFinder(std::unique_ptr<PathFinder> finder);
    static void Rebuild();

    // A path between two points; false only when there is none at all (PathInvalid).
    static bool CalculatePath(Vector3 from, Vector3 to, NavPath* path);
    static bool SamplePosition(Vector3 point, float maxDistance, Vector3* nearest);
};

// The engine system behind Navigation: moves the agents every physics step.
class NavigationSystem final : public EngineSystem {
public:
    static NavigationSystem& Get();
    ~NavigationSystem() override;

    void PhysicsStep(float dt) override;
    void Reset() override;

    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);

    void ComputePath(Vector3 from, Vector3 to, NavPath* path);
    // Where an agent with a radius that walks from `from` towards `to` may end this step: never
    // closer to an agent with a radius that stands still than their radii allow. Moving closer to
    // it, the step is pushed back onto the edge (so it slides round it, or waits when it walks
    // straight at it); moving away or past it, the step stands.
    Vector3 KeepApart(const NavMeshAgent* mover, Vector3 from, Vector3 to) const;
    bool SamplePosition(Vector3 point, float maxDistance, Vector3* nearest);
    void Rebuild();
    // Changes with every rebuild; paths found before it may cross new obstacles.
    uint64_t version() const { return version_; }

    const NavigationSettings& settings() const { return settings_; }
    void SetSettings(const NavigationSettings& settings);
    void SetPathFinder(std::unique_ptr<PathFinder> finder);

private:
    NavigationSystem();
    bool Stale() const;
    bool AnyAgentWalking() const;
    // Rebuilds if the obstacles changed or a point lies outside the built area.
    void EnsureFresh(Vector3 a, Vector3 b);
    void RebuildCovering(const Vector3* points, size_t count);

    std::vector<NavMeshAgent*> agents_;
    std::unique_ptr<PathFinder> finder_;
    NavigationSettings settings_;
    bool built_ = false;
    bool dirty_ = true;
    uint64_t solidsVersion_ = 0;
    uint64_t version_ = 0;
    bool hasCoverage_ = false;
    Aabb coverage_;
};

}  // namespace engine
