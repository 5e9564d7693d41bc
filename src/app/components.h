#pragma once
// Every component class the game's files may name: the engine's, then each game module's.
namespace engine {
class ComponentRegistry;
}

void RegisterAppComponents(engine::ComponentRegistry& registry);
