/*
 * Registers the collider classes, Rigidbody and NavMeshAgent with the component registry and
 * binds, under a text name, the methods that can be called on each. Each Add yields an entry on
 * which Operation calls are chained.
 */
#include "platform/data/component_registry.h"
#include "platform/data/platform_components.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // The member pointer belongs to Collider, but the name is bound on the entry of each shape, so
    // a further collider class needs its own Operation call.
    registry.Add<BoxCollider>().Operation("SetIsTrigger", &Collider::SetIsTrigger);
    registry.Add<SphereCollider>().Operation("SetIsTrigger", &Collider::SetIsTrigger);
    registry.Add<CapsuleCollider>().Operation("SetIsTrigger", &Collider::SetIsTrigger);
    registry.Add<Rigidbody>()
        .Operation("SetIsKinematic", &Rigidbody::SetIsKinematic)
        .Operation("SetUseGravity", &Rigidbody::SetUseGravity)
        .Operation("SetMass", &Rigidbody::SetMass)
        .Operation("WakeUp", &Rigidbody::WakeUp)
        .Operation("Sleep", &Rigidbody::Sleep);
    registry.Add<NavMeshAgent>()
        .Operation("SetIsStopped", &NavMeshAgent::SetIsStopped)
        .Operation("SetSpeed", &NavMeshAgent::SetSpeed)
        .Operation("SetStoppingDistance", &NavMeshAgent::SetStoppingDistance)
        .Operation("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
