#pragma once
// Registers every game component, with the operations authored event lists may call, so scene
// files can name them.
namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);

// Every component class the game's files may name, the engine's and the game's, in one registry
// made on first use. Each call also makes it the dispatcher of authored event lists (buttons,
// unlock actions), so nothing that plays the game's scenes can forget that step.
const engine::ComponentRegistry& GameRegistry();
