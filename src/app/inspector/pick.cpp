/*
 * Finds the game object under a screen point by casting a ray from the main camera; null without a
 * camera or a hit.
 */
#include "app/inspector/pick.h"

#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace inspector {

using namespace engine;

GameObject* PickObject(Vector2 screen) {
    Camera* camera = Camera::main();
    if (camera == nullptr) return nullptr;
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray.origin, ray.direction, Physics::kInfinity,
                                                       Physics::kAllLayers, QueryTriggerInteraction::Collide);
    if (hits.empty()) return nullptr;
    // Takes the first solid hit: a trigger at 2 before a wall at 5 yields the wall.
    for (const RaycastHit& hit : hits)
        if (!hit.collider->isTrigger()) return hit.collider->gameObject();
    return hits.front().collider->gameObject();
}

}  // namespace inspector
