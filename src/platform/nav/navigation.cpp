/*
 * Keeps the walkable ground up to date and moves the registered agents over it. Path and sample
 * queries pass through EnsureFresh, which calls RebuildCovering when the ground is stale or does
 * not reach the points asked about. Each rebuild raises version_, and agents compare that number
 * with the one stored beside their path to know when to search again. PhysicsStep refreshes the
 * ground first if an agent has a destination, then steps the agents in list order. The static
 * Navigation functions forward to the one system instance.
 */
#include "platform/nav/navigation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/nav/grid_path_finder.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics.h"

namespace engine {

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem system;
    return system;
}

NavigationSystem::NavigationSystem() : finder_(std::make_unique<GridPathFinder>()) {
    Engine::Get().AddSystem(this, kNavigationSystem);
}

NavigationSystem::~NavigationSystem() { Engine::Get().RemoveSystem(this); }

void NavigationSystem::Reset() {
    // Agents that outlive the reset need the unregistered mark back, or AddAgent would take them
    // as already listed and ignore them.
    for (NavMeshAgent* agent : agents_) agent->index_ = UINT32_MAX;
    agents_.clear();
    finder_ = std::make_unique<GridPathFinder>();
    settings_ = NavigationSettings{};
    built_ = false;
    dirty_ = true;
    hasCoverage_ = false;
    ++version_;  // paths of agents that outlive the reset are stale
}

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (agent->index_ != UINT32_MAX) return;
    agent->index_ = static_cast<uint32_t>(agents_.size());
    agents_.push_back(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) {
    uint32_t i = agent->index_;
    // An unregistered agent holds UINT32_MAX and fails the size test, so removing it twice does
    // nothing.
    if (i >= agents_.size() || agents_[i] != agent) return;
    // Keep the others in their order: agents step in the order they were enabled.
    agents_.erase(agents_.begin() + i);
    // Everyone behind the gap moved down one place: removing B from A, B, C leaves C at index 1.
    for (size_t k = i; k < agents_.size(); ++k) agents_[k]->index_ = static_cast<uint32_t>(k);
    agent->index_ = UINT32_MAX;
}

void NavigationSystem::SetSettings(const NavigationSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavigationSystem::SetPathFinder(std::unique_ptr<PathFinder> finder) {
    finder_ = finder ? std::move(finder) : std::make_unique<GridPathFinder>();
    built_ = false;
    dirty_ = true;
}

bool NavigationSystem::Stale() const { return !built_ || dirty_ || Physics::staticSolidsVersion() != solidsVersion_; }

// Arriving does not clear hasDestination_, so an agent waiting at its goal still counts until its
// path is reset.
bool NavigationSystem::AnyAgentWalking() const {
    for (const NavMeshAgent* agent : agents_)
        if (agent->hasDestination_) return true;
    return false;
}

void NavigationSystem::EnsureFresh(Vector3 a, Vector3 b) {
    // Staleness is tested first, so the finder is asked what it covers only after it has been
    // built.
    if (!Stale() && finder_->Covers(a) && finder_->Covers(b)) return;
    Vector3 points[2] = {a, b};
    RebuildCovering(points, 2);
}

void NavigationSystem::Rebuild() { RebuildCovering(nullptr, 0); }

void NavigationSystem::RebuildCovering(const Vector3* points, size_t count) {
    std::vector<WorldShape> obstacles = Physics::StaticSolids();
    auto grow = [this](const Aabb& box) {
        // Coverage only grows until Reset, so queries far apart do not make the area swing back
        // and forth, with a rebuild each time.
        coverage_ = hasCoverage_ ? Aabb::Union(coverage_, box) : box;
        hasCoverage_ = true;
    };
    for (const WorldShape& shape : obstacles) grow(shape.Bounds());
    for (const NavMeshAgent* agent : agents_) {
        Vector3 p = agent->transform()->position();
        grow({p, p});
    }
    for (size_t i = 0; i < count; ++i) grow({points[i], points[i]});
    if (!hasCoverage_) grow({});
    // The margin goes on a copy and coverage_ stays without it; otherwise the area would widen at
    // every rebuild.
    Aabb area = coverage_.Expanded(settings_.margin);
    // A change of static solids alone redoes only the ground it touches; anything else, all of it.
    Aabb changed;
    const bool onlySolidsChanged = built_ && !dirty_;
    // Called in its own statement rather than inside the condition below, so it runs before a full
    // build too.
    const bool bounded = Physics::TakeStaticSolidChanges(&changed);
    // Update is tried only on ground already built with the current settings and finder; when it
    // returns false, Build redoes the whole area.
    if (!(onlySolidsChanged && bounded && finder_->Update(obstacles, settings_, area, changed)))
        finder_->Build(obstacles, settings_, area);
    solidsVersion_ = Physics::staticSolidsVersion();
    built_ = true;
    dirty_ = false;
    ++version_;
}

void NavigationSystem::ComputePath(Vector3 from, Vector3 to, NavPath* path) {
    EnsureFresh(from, to);
    finder_->FindPath(from, to, path);
}

bool NavigationSystem::SamplePosition(Vector3 point, float maxDistance, Vector3* nearest) {
    EnsureFresh(point, point);
    return finder_->SamplePosition(point, maxDistance, nearest);
}

void NavigationSystem::PhysicsStep(float dt) {
    if (agents_.empty()) return;
    // Rebuilding before the loop lets the agents see the new version in this same step. With
    // nobody walking, the work waits for the next query.
    if (Stale() && AnyAgentWalking()) Rebuild();  // agents then find their paths again on the new ground
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(dt);
}

Vector3 NavigationSystem::KeepApart(const NavMeshAgent* mover, Vector3 from, Vector3 to) const {
    for (const NavMeshAgent* other : agents_) {
        // Agents earlier in the list already carry this step's velocity, later ones still that of
        // their last step. Two moving agents do not hold each other off.
        if (other == mover || other->radius_ <= 0 || other->velocity_.sqrMagnitude() > 0) continue;
        Vector3 centre = other->transform()->position();
        const float apart = mover->radius_ + other->radius_;
        Vector3 away{to.x - centre.x, 0, to.z - centre.z};
        const float distance = away.magnitude();
        if (distance >= apart) continue;
        const float before = std::hypot(from.x - centre.x, from.z - centre.z);
        // Without this, an agent that starts inside the overlap would be thrown to the edge while
        // walking out.
        if (distance >= before) continue;  // on its way out of the overlap
        if (distance < 1e-5f) continue;    // exactly on the other's centre: no side to push to
        // Scales the offset from the centre to length `apart`: with radii of 0.5 each, an end
        // point at offset (0.6, 0.45) is 0.75 away and moves to (0.8, 0.6). The moved point is
        // then tested against the agents that follow.
        to.x = centre.x + away.x / distance * apart;
        to.z = centre.z + away.z / distance * apart;
        // Pushed out further than it stood: it stays where it was instead.
        if (std::hypot(to.x - centre.x, to.z - centre.z) > std::max(before, apart)) to = from;
    }
    return to;
}

const NavigationSettings& Navigation::settings() { return NavigationSystem::Get().settings(); }
void Navigation::SetSettings(const NavigationSettings& settings) { NavigationSystem::Get().SetSettings(settings); }
void Navigation::SetPathFinder(std::unique_ptr<PathFinder> finder) { NavigationSystem::Get().SetPathFinder(std::move(finder)); }
void Navigation::Rebuild() { NavigationSystem::Get().Rebuild(); }

bool Navigation::CalculatePath(Vector3 from, Vector3 to, NavPath* path) {
    // May rebuild the ground on the way, after which agents with a destination search again at
    // their next step.
    NavigationSystem::Get().ComputePath(from, to, path);
    return path->status != NavMeshPathStatus::PathInvalid;
}

bool Navigation::SamplePosition(Vector3 point, float maxDistance, Vector3* nearest) {
    return NavigationSystem::Get().SamplePosition(point, maxDistance, nearest);
}

}  // namespace engine
