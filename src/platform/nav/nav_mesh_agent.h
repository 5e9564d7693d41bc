#pragma once
// A navigation agent walks its object over the walkable ground to a destination, around solid
// obstacles, at `speed`, turning towards where it goes, and stops within `stoppingDistance` of the
// end. Paths are found at once when the destination is set (so pathPending() is always false);
// setting the same destination again keeps the path. Distances are measured over the ground (x
// and z); the agent keeps its own height.
//
// The agent carries a kinematic Rigidbody (it adds one when its object has none), so the
// colliders on it meet trigger volumes. A disabled agent does not move and forgets its path.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/nav/path_finder.h"

namespace engine {

class NavMeshAgent final : public Component {
public:
    // False when no path at all can be found (the agent then stands still).
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Along the path from where the agent stands to its end; 0 without a destination, infinite
    // when the path is invalid.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    // The current path: where the agent stood when it was found, then each corner to the end.
    const std::vector<Vector3>& pathCorners() const { return path_.corners; }
    // The corner the agent heads for now (its own position without a path).
    Vector3 steeringTarget() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool value) { isStopped_ = value; }
    bool isOnNavMesh() const;
    // Teleports the agent and forgets its path.
    bool Warp(Vector3 position);
    void ResetPath();

    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value < 0 ? 0 : value; }
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond < 0 ? 0 : degreesPerSecond; }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float value) { acceleration_ = value < 0 ? 0 : value; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float value) { stoppingDistance_ = value < 0 ? 0 : value; }
    // Slows down before the end instead of arriving at full speed.
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool value) { autoBraking_ = value; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool value) { updateRotation_ = value; }
    // Agents with a radius keep that far from each other's centre: one that walks into another
    // standing still stops at its edge or slides round it; 0 (the default) walks through everyone.
    float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value < 0 ? 0 : value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("speed", &NavMeshAgent::speed_, AtLeast(0));
        v.Field("angularSpeed", &NavMeshAgent::angularSpeed_, AtLeast(0));
        v.Field("acceleration", &NavMeshAgent::acceleration_, AtLeast(0));
        v.Field("stoppingDistance", &NavMeshAgent::stoppingDistance_, AtLeast(0));
        v.Field("autoBraking", &NavMeshAgent::autoBraking_);
        v.Field("updateRotation", &NavMeshAgent::updateRotation_);
        v.Field("radius", &NavMeshAgent::radius_, AtLeast(0));
        v.State("destination", &NavMeshAgent::destination_);
        v.State("hasPath", &NavMeshAgent::hasPath_);
        v.State("isStopped", &NavMeshAgent::isStopped_);
        v.State("velocity", &NavMeshAgent::velocity_);
    }

private:
    friend class NavigationSystem;
    // One physics step of walking.
    void Step(float dt);
    bool Repath();
    float RemainingFrom(Vector3 position) const;
    void Turn(Vector3 direction, float dt);

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    bool updateRotation_ = true;
    float radius_ = 0;

    Vector3 destination_{};
    bool hasDestination_ = false;
    bool hasPath_ = false;
    bool isStopped_ = false;
    NavPath path_;
    Vector3 pathTarget_{};  // the destination the path was found for
    size_t nextCorner_ = 0;
    Vector3 velocity_{};
    float currentSpeed_ = 0;
    Vector3 lastPosition_{};      // where the last step left the agent: anything else moved it
    uint64_t pathVersion_ = 0;    // the walkable ground the path was found on
    uint32_t index_ = UINT32_MAX;  // place in the navigation system's list
};

}  // namespace engine
