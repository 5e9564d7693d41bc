/*
 * Walks an object along the corners of a path, one physics step at a time. SetDestination asks
 * NavigationSystem for the path through Repath, and the system then calls Step, which picks a
 * speed, spends the step's distance corner by corner and moves the transform. A path stays in use
 * while pathVersion_ matches the system's version and the object still stands at lastPosition_;
 * otherwise Step finds it again first. Enabling registers the agent for stepping, and disabling
 * unregisters it and drops the path.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/nav/navigation.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// A destination set again within this distance keeps the path found for it.
constexpr float kSameDestination = 0.01f;
// Displaced further than this between steps by something else: find the way again from there.
constexpr float kMovedAside = 1e-4f;
constexpr float kArrived = 1e-4f;

float Flat(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

void NavMeshAgent::Awake() {
    if (GetComponent<Rigidbody>() != nullptr) return;
    auto* body = gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
}

void NavMeshAgent::OnEnable() {
    lastPosition_ = transform()->position();
    NavigationSystem::Get().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    NavigationSystem::Get().RemoveAgent(this);
    ResetPath();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("NavMeshAgent::SetDestination: the agent on '", name(), "' is not active and enabled");
        return false;
    }
    // pathTarget_ stays put when the path is kept, so small shifts add up against it: targets
    // 0.005 and then 0.015 away from it keep the path once, then search again.
    bool samePath = hasDestination_ && hasPath_ && Flat(target, pathTarget_) <= kSameDestination &&
                    pathVersion_ == NavigationSystem::Get().version() &&
                    Flat(transform()->position(), lastPosition_) <= kMovedAside;
    destination_ = target;
    hasDestination_ = true;
    return samePath || Repath();
}

bool NavMeshAgent::Repath() {
    Vector3 position = transform()->position();
    NavigationSystem& system = NavigationSystem::Get();
    // This call may rebuild the ground and raise the version, so the version is read only
    // afterwards; read before, the new path would look stale at the next step.
    system.ComputePath(position, destination_, &path_);
    hasPath_ = path_.status != NavMeshPathStatus::PathInvalid;
    // Corner 0 is where the agent stands now, so walking starts towards corner 1.
    nextCorner_ = 1;
    pathTarget_ = destination_;
    pathVersion_ = system.version();
    lastPosition_ = position;
    if (!hasPath_) currentSpeed_ = 0;
    return hasPath_;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    path_.corners.clear();
    path_.status = NavMeshPathStatus::PathInvalid;
    nextCorner_ = 0;
    velocity_ = Vector3{};
    currentSpeed_ = 0;
}

bool NavMeshAgent::Warp(Vector3 position) {
    const NavigationSettings& settings = Navigation::settings();
    Vector3 nearest;
    // The sample is only a test made before anything changes: on failure the agent keeps its place
    // and path, and on success it goes to the position as given, not to `nearest`.
    if (!Navigation::SamplePosition(position, 2 * settings.agentRadius + settings.cellSize, &nearest)) return false;
    transform()->SetPosition(position);
    ResetPath();
    lastPosition_ = position;
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavigationSettings& settings = Navigation::settings();
    Vector3 nearest;
    return Navigation::SamplePosition(transform()->position(), settings.agentRadius + settings.cellSize, &nearest);
}

float NavMeshAgent::RemainingFrom(Vector3 position) const {
    const auto& corners = path_.corners;
    if (nextCorner_ >= corners.size()) return 0;
    // From (0, 0) with corners (3, 4) and (3, 10) still ahead, this gives 5 and the loop adds 6,
    // so 11.
    float total = Flat(position, corners[nextCorner_]);
    for (size_t i = nextCorner_; i + 1 < corners.size(); ++i) total += Flat(corners[i], corners[i + 1]);
    return total;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0;
    if (!hasPath_) return std::numeric_limits<float>::infinity();
    return RemainingFrom(transform()->position());
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (hasPath_ && nextCorner_ < path_.corners.size()) return path_.corners[nextCorner_];
    return transform()->position();
}

void NavMeshAgent::Step(float dt) {
    Transform* t = transform();
    Vector3 position = t->position();
    // An invalid path is not searched for again at every step, only once the ground's version
    // changes or something moves the agent.
    if (hasDestination_ && (pathVersion_ != NavigationSystem::Get().version() || Flat(position, lastPosition_) > kMovedAside))
        Repath();
    // Cleared before the early return, because KeepApart takes an agent with zero velocity as
    // standing still.
    velocity_ = Vector3{};
    lastPosition_ = position;
    float travel = hasPath_ && !isStopped_ ? RemainingFrom(position) - stoppingDistance_ : 0;
    if (travel <= kArrived) {
        currentSpeed_ = 0;
        return;
    }
    float wanted = speed_;
    // The highest speed that can still brake to zero within `travel`: at acceleration 8, 1 unit
    // left allows 4 and 0.25 units allow 2.
    if (autoBraking_ && acceleration_ > 0) wanted = std::min(wanted, std::sqrt(2 * acceleration_ * travel));
    currentSpeed_ = acceleration_ > 0 ? Mathf::MoveTowards(currentSpeed_, wanted, acceleration_ * dt) : wanted;

    float step = std::min(currentSpeed_ * dt, travel);
    Vector3 p = position;
    const auto& corners = path_.corners;
    // A step may pass several corners: with 0.5 to go and a corner 0.2 away, the agent takes the
    // corner and spends 0.3 on the next leg. The division is reached only when d exceeds a
    // positive step, so d is not zero there.
    while (step > 0 && nextCorner_ < corners.size()) {
        Vector3 corner{corners[nextCorner_].x, p.y, corners[nextCorner_].z};
        float d = Flat(p, corner);
        if (d <= step) {
            p = corner;
            step -= d;
            ++nextCorner_;
        } else {
            p += (corner - p) * (step / d);
            step = 0;
        }
    }
    if (radius_ > 0) p = NavigationSystem::Get().KeepApart(this, position, p);
    // Measured from the position after KeepApart, so an agent held in place reports zero; dt must
    // not be zero.
    velocity_ = (p - position) / dt;
    t->SetPosition(p);
    lastPosition_ = p;
    if (updateRotation_) Turn(velocity_, dt);
}

void NavMeshAgent::Turn(Vector3 direction, float dt) {
    direction.y = 0;
    if (direction.sqrMagnitude() < 1e-10f) return;
    Transform* t = transform();
    t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(direction), angularSpeed_ * dt));
}

}  // namespace engine
