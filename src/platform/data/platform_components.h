#pragma once
// The engine's own component classes (colliders, UI elements, cameras, tweens ...) in the registry,
// with the operations authored event lists call on them.
namespace engine {

class ComponentRegistry;

void RegisterPlatformComponents(ComponentRegistry& registry);
// The colliders, bodies and navigation agents alone (part of the above). Their own file: the physics
// and visual headers both declare an engine::ShapeKind, so they cannot meet in one translation unit.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
