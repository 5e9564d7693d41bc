#pragma once
// Registers every game component, with the operations authored event lists may call, so scene
// files can name them.
namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
