/*
 * Turns a press of the main button into a destination for the navigation agent and draws the
 * agent's path. The pointed spot comes from a physics raycast, or from the plane y = 0 when
 * nothing is hit.
 */
#include "game/workers/following_agent.h"

#include "platform/camera/camera.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

void FollowingAgent::Start() {
    if (myLineRenderer) myLineRenderer->SetPositionCount(0);
    if (!myAgent) myAgent = GetComponent<engine::NavMeshAgent>();
}

bool FollowingAgent::PointedGround(engine::Vector3* point) {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, engine::Physics::kInfinity,
                                 engine::Physics::kDefaultRaycastLayers, &hit)) {
        *point = hit.point;
        return true;
    }
    // The ground itself has no collider: the plane at y = 0 stands for it.
    if (ray.direction.y >= 0) return false;
    // Solves origin.y + t * direction.y = 0: from height 10 with direction.y = -0.5, t is 20. The
    // check above keeps the divisor negative, never zero.
    float t = -ray.origin.y / ray.direction.y;
    *point = ray.origin + ray.direction * t;
    return true;
}

void FollowingAgent::Update() {
    if (!myAgent || !myAgent->isActiveAndEnabled()) return;
    engine::Vector3 point;
    if (engine::Input::GetMouseButtonDown(0) && PointedGround(&point)) {
        myAgent->SetDestination(point);
        if (clickMarker) clickMarker->transform()->SetPosition(point);
    }
    // Without a path the line keeps the points it was last given.
    if (myLineRenderer && myAgent->hasPath()) myLineRenderer->SetPositions(myAgent->pathCorners());
}
